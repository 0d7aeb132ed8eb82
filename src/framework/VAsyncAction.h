#pragma once

#include <functional>
#include <vector>

namespace qm {

class VAsync;

/// One timed step of VAsync, which owns it and deletes it when it ends.
class VAsyncAction {
public:
    VAsyncAction(VAsync* queue, int priority) : queue_(queue), priority_(priority) {}

    /// How long the action stays current: 0 is one frame, and a negative time lasts until finish().
    void setLiftTime(float seconds) { lifeTime_ = seconds; }
    void addCallback(std::function<void()> callback) { callbacks_.push_back(std::move(callback)); }

    /// Runs the callbacks in order.
    void start();
    /// Ends the action if it is the current one.
    void finish();

private:
    friend class VAsync;

    VAsync* queue_;
    int priority_;
    float lifeTime_ = 0;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace qm
