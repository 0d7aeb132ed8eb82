/*
 * Counts the time of a top-level action and hands it on as progress, from zero at each start.
 */
#include "engine/actions/Action.h"

namespace qm {

void Action::startWithTarget(Node* target) {
    target_ = target;
    elapsed_ = 0;
}

bool Action::step(float seconds) {
    // Summed frame times can fall just short of the duration; this spares an extra frame.
    constexpr float kTolerance = 1e-4f;
    elapsed_ += seconds;
    const bool over = elapsed_ + kTolerance >= duration_;
    // A zero duration is over at once, so it is not divided by.
    update(over ? 1 : elapsed_ / duration_);
    return over;
}

}  // namespace qm
