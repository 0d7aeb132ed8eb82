/*
 * Drains queued steps in one loop, parking those added meanwhile in a second list.
 */
#include "framework/StepQueue.h"

namespace qm {

StepQueue* StepQueue::addStep(Ref* owner, std::function<void()> step) {
    (running_ ? pending_ : steps_).push_back({RefPtr<Ref>(owner), std::move(step)});
    return this;
}

void StepQueue::run() {
    if (running_) return;
    running_ = true;
    while (!steps_.empty()) {
        steps_.front().step();
        steps_.pop_front();
        // If A queues X and Y while B waits, the order becomes X, Y, B, and pending_ is left
        // empty.
        steps_.splice(steps_.begin(), pending_);
    }
    running_ = false;
}

}  // namespace qm
