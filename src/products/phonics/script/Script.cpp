/*
 * Keeps the life cycle of a script node: start and end do the node's own work before the outside
 * callback, and its timers are registered under the node so that they can be dropped together.
 */
#include "products/phonics/script/Script.h"

namespace qm {

Script::~Script() {
    unschedule();
}

bool Script::start() {
    if (started_) return false;
    const RefPtr<Script> self(this);
    started_ = true;
    innerStart();
    if (onStart) onStart(this);
    return true;
}

bool Script::end() {
    if (done_) return false;
    const RefPtr<Script> self(this);
    // Set before the callbacks, so that an end() called from one of them returns false and does
    // not recurse.
    done_ = true;
    innerEnd();
    if (onEnd) onEnd(this);
    return true;
}

void Script::reset() {
    const RefPtr<Script> self(this);
    if (isRunning()) end();
    started_ = done_ = false;
}

void Script::schedule(Timing timing, std::function<void()> tick, std::string key) {
    Scheduler::getInstance()->schedule(this, std::move(key), timing, [this, tick = std::move(tick)] {
        const RefPtr<Script> self(this);
        tick();
    });
}

void Script::unschedule() {
    if (auto* scheduler = Scheduler::existingInstance()) scheduler->unscheduleAll(this);
}

}  // namespace qm
