#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Scheduler.h"

namespace qm::test {

/// Gives a scripted device the time of every frame. The device outlives restarts of the app, and
/// schedules do not, so it calls `run` whenever it has been given something to do.
class FrameTicker {
public:
    explicit FrameTicker(std::function<void(float seconds)> tick)
        : tick_(std::make_shared<std::function<void(float)>>(std::move(tick))) {}

    void run() const {
        Scheduler::getInstance()->schedule(this, "scripted_device", {}, [weak = std::weak_ptr(tick_)](float seconds) {
            if (const auto tick = weak.lock()) {
                (*tick)(seconds);
            }
        });
    }

private:
    std::shared_ptr<std::function<void(float)>> tick_;
};

}  // namespace qm::test
