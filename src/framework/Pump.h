#pragma once

#include <string>

#include "engine/scene/Scheduler.h"

namespace qm {

/// A service's standing schedule, which ends when the member does.
class Pump {
public:
    Pump(std::string key, Timing timing, Tick tick) {
        Scheduler::getInstance()->schedule(this, std::move(key), timing, std::move(tick));
    }
    ~Pump() {
        if (auto* scheduler = Scheduler::existingInstance()) scheduler->unscheduleAll(this);
    }
    Pump(const Pump&) = delete;
    Pump& operator=(const Pump&) = delete;
};

}  // namespace qm
