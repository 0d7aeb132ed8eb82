#pragma once

#include <functional>
#include <string>

namespace qm {

class Node;

/// Fires a hint once after the pupil has been idle for a while. It draws nothing: the hint is what the callbacks do.
class TipControl {
public:
    TipControl();
    TipControl(const TipControl&) = delete;
    TipControl& operator=(const TipControl&) = delete;

    /// The count runs on the node's schedule. The control must outlive that, and must not be used after the node.
    void init(Node* node, float delay);

    /// Counts from zero, unless disabled.
    void start();
    /// Runs onHide, whether or not the hint was shown.
    void stop();
    void pause();
    void resume();
    /// Shows the hint now. The control stays started.
    void show();

    void setEnable(bool enable) { enabled_ = enable; }
    bool isEnable() const { return enabled_; }
    /// Also true while paused.
    bool isStart() const { return state_ != State::Stopped; }

    std::function<void()> onShow;
    std::function<void()> onHide;

private:
    enum class State { Stopped = 0, Started = 1, Paused = 2 };

    void tick(float seconds);

    Node* node_ = nullptr;
    std::string key_;
    float delay_ = 0;
    float elapsed_ = 0;
    State state_ = State::Stopped;
    State savedState_ = State::Stopped;
    bool enabled_ = true;
};

}  // namespace qm
