/*
 * Starts a separate endless action on the target, reading the period then, so setPeriod() must
 * come before the start.
 */
#include "ui/effects/AZoom.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"

namespace qm {

void AZoom::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    target->runAction(forever(thereAndBack(scaleBy(period_, x_, y_))));
}

}  // namespace qm
