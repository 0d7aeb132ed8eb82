/*
 * Interpolates width and height separately and ends exactly on the given size: halfway from 100 x
 * 40 to 200 x 80 is 150 x 60.
 */
#include "ui/effects/SizeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace qm {

void SizeTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = target->size();
}

void SizeTo::update(float t) {
    target()->setSize({std::lerp(from_.width, to_.width, t), std::lerp(from_.height, to_.height, t)});
}

}  // namespace qm
