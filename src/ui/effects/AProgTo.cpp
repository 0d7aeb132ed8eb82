/*
 * Reads the bar's percentage when the action starts, not when it is made, so one that follows
 * another goes on from where the bar then stands.
 */
#include "ui/effects/AProgTo.h"

#include <cmath>

#include "engine/render/ProgressTimer.h"

namespace qm {

void AProgTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (const auto* bar = dynamic_cast<ProgressTimer*>(target)) from_ = bar->getPercentage();
}

void AProgTo::update(float t) {
    if (auto* bar = dynamic_cast<ProgressTimer*>(target())) bar->setPercentage(std::lerp(from_, to_, t));
}

}  // namespace qm
