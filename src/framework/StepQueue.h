#pragma once

#include <functional>
#include <list>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

namespace qm {

/// The synchronous queue that orders screen transitions. Steps queued during a step run right after it, before the
/// steps that were already waiting, so one screen has fully left before the next one starts.
class StepQueue : public Singleton<StepQueue> {
public:
    /// Queues a step and keeps its owner (which may be null) alive until it has run.
    StepQueue* addStep(Ref* owner, std::function<void()> step);

    /// Runs what is queued. Inside a step it returns at once, and the new steps follow that step.
    void run();

private:
    struct Data {
        RefPtr<Ref> owner;
        std::function<void()> step;
    };

    std::list<Data> steps_;
    std::list<Data> pending_;
    bool running_ = false;
};

}  // namespace qm
