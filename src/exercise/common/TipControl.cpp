/*
 * Adds up frame times on a node's schedule until the delay is reached, then runs onShow and takes
 * itself off the schedule.
 */
#include "exercise/common/TipControl.h"

#include "base/Text.h"
#include "engine/scene/Node.h"

namespace qm {

// The object's address makes the key unique, so several controls can count on one node.
TipControl::TipControl() : key_(format("tip_control_%p", static_cast<const void*>(this))) {}

void TipControl::init(Node* node, float delay) {
    node_ = node;
    delay_ = delay;
}

void TipControl::start() {
    if (!enabled_ || !node_) return;
    elapsed_ = 0;
    state_ = State::Started;
    node_->schedule(key_, 0.f, [this](float seconds) { tick(seconds); });
}

void TipControl::stop() {
    state_ = State::Stopped;
    if (node_) node_->unschedule(key_);
    if (onHide) onHide();
}

void TipControl::pause() {
    // A second pause must not overwrite savedState_ with Paused, or resume would never leave it.
    if (state_ != State::Paused) savedState_ = std::exchange(state_, State::Paused);
}

void TipControl::resume() {
    if (state_ == State::Paused) state_ = savedState_;
}

void TipControl::show() {
    if (onShow) onShow();
    if (node_) node_->unschedule(key_);
}

void TipControl::tick(float seconds) {
    if (state_ != State::Started) return;
    elapsed_ += seconds;
    if (elapsed_ >= delay_) show();
}

}  // namespace qm
