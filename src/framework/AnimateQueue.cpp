/*
 * Runs a copy of the callback once no task is left, so the callback may replace itself.
 */
#include "framework/AnimateQueue.h"

namespace qm {

void AnimateQueue::decreaseTask() {
    --count_;
    start();
}

void AnimateQueue::start() {
    if (count_ > 0) return;
    if (const auto done = callback) done();
}

}  // namespace qm
