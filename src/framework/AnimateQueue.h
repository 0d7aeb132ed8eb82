#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace qm {

/// Counts running animations and reports when none is left. A node, so that it ends with its screen.
class AnimateQueue : public Node {
public:
    static RefPtr<AnimateQueue> create() { return makeRef<AnimateQueue>(); }

    std::function<void()> callback;
    /// Free for the creator's use.
    int flags = 0;

    void increaseTask() { ++count_; }
    /// Runs the callback each time the count ends up at or below zero.
    void decreaseTask();
    /// Runs the callback at once when nothing is pending.
    void start();

private:
    int count_ = 0;
};

}  // namespace qm
