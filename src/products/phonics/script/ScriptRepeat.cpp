/*
 * Resets and restarts one node on a timer until the count runs out or the script is ended.
 */
#include "products/phonics/script/ScriptRepeat.h"

#include <algorithm>
#include <limits>

namespace qm {

bool ScriptRepeat::init(RefPtr<Script> repeater, float interval, int times, float delay) {
    const bool endless = times < 1 || times == std::numeric_limits<int>::max();
    repeater_ = std::move(repeater);
    quiet_ = repeater_ && repeater_->isQuiet();
    // The first run counts as well, so 2 gives three; the largest int is taken as endless, as
    // adding 1 would overflow.
    timing_ = {.interval = std::max(interval, 0.f),
               .times = endless ? Timing::kForever : times + 1,
               .delay = delay > 0 ? delay : 0.01f};
    return repeater_ != nullptr;
}

void ScriptRepeat::innerStart() {
    schedule(timing_, [this] {
        // A sequence skips children that are done, so without the reset it would not run again.
        repeater_->reset();
        repeater_->start();
    });
}

void ScriptRepeat::innerEnd() {
    if (repeater_->isRunning()) repeater_->end();
    unschedule();
}

}  // namespace qm
