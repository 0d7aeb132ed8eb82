/*
 * Turns one node's raw touches into the events bound to it and decides what counts as a click. The
 * touch listener made by initTouch feeds the touch methods, which track whether a click is still
 * possible and call raise to run the matching bindings in the order they were bound. A finished
 * click goes through tapped, which holds it back when a double click is also bound.
 */
#include "framework/NodeEventListener.h"

#include <cmath>
#include <utility>

#include "engine/scene/Node.h"

namespace qm {
namespace {

using enum NodeEvent::EventType;

// Measured on each axis from the start of the touch. Going past it once rules out a click, even if
// the finger returns.
constexpr float kClickSlop = 20;
constexpr float kDoubleClickWindow = 0.2f;
constexpr const char* kDoubleClickKey = "node_event_doubleclick";

}  // namespace

void NodeEventListener::bind(NodeEvent::EventType type, NodeEventCallback callback, bool swallow, bool acceptOutside) {
    events_.push_back({type, std::move(callback), node_});
    if (!touchListener_) initTouch();
    touchListener_->swallows |= swallow;
    acceptOutside_ |= acceptOutside;
    doubleClickEnabled_ |= type == EVENT_TYPE_DOUBLE_CLICK;
}

void NodeEventListener::unbindAll() {
    node_->removeTouchListener(std::exchange(touchListener_, nullptr));
    // Drops a click still waiting for its second tap, which would otherwise fire after the node
    // has left.
    node_->unschedule(kDoubleClickKey);
}

void NodeEventListener::initTouch() {
    touchListener_ = node_->addTouchListener();
    touchListener_->onBegan = [this](Touch& touch) { return touchBegan(touch); };
    touchListener_->onMoved = [this](Touch& touch) { touchMoved(touch); };
    touchListener_->onEnded = [this](Touch& touch) { touchEnded(touch); };
    touchListener_->onCancelled = [this](Touch& touch) { touchCancelled(touch); };
}

bool NodeEventListener::accepts(const Touch& touch) const {
    return acceptOutside_ || (node_->containsWorldPoint(touch.location) && !node_->isClippedAt(touch.location));
}

bool NodeEventListener::touchBegan(Touch& touch) {
    if (!node_->isShown() || !accepts(touch)) return false;
    raise(EVENT_TYPE_TOUCH_BEGAN, &touch);
    began_ = clickPossible_ = true;
    return true;
}

void NodeEventListener::touchMoved(Touch& touch) {
    if (std::abs(touch.travel().x) > kClickSlop || std::abs(touch.travel().y) > kClickSlop) clickPossible_ = false;
    raise(EVENT_TYPE_TOUCH_MOVED, &touch);
}

void NodeEventListener::touchEnded(Touch& touch) {
    // The finger must also lift where the node accepts it, so sliding off cancels the click.
    const bool click = std::exchange(clickPossible_, false) && accepts(touch);
    if (std::exchange(began_, false)) raise(EVENT_TYPE_TOUCH_ENDED, &touch);
    // The ended callback may have unbound this listener, and then no click follows.
    if (click && touchListener_) tapped(touch);
}

void NodeEventListener::touchCancelled(Touch& touch) {
    began_ = clickPossible_ = false;
    raise(EVENT_TYPE_TOUCH_CANCELLED, &touch);
}

// Taps ending at 0 and 0.15 seconds make one double click, raised at once. At 0 and 0.25 they make
// two clicks, each 0.2 seconds late.
void NodeEventListener::tapped(Touch& touch) {
    if (!doubleClickEnabled_) return raise(EVENT_TYPE_CLICK, &touch);
    node_->unschedule(kDoubleClickKey);
    if (std::exchange(awaitingSecondTap_, false)) return raise(EVENT_TYPE_DOUBLE_CLICK, &touch);

    awaitingSecondTap_ = true;
    node_->scheduleOnce(kDoubleClickKey, kDoubleClickWindow, [this] {
        awaitingSecondTap_ = false;
        raise(EVENT_TYPE_CLICK, nullptr);
    });
}

// Stops as soon as a callback takes the node off the stage.
void NodeEventListener::raise(NodeEvent::EventType type, Touch* touch) {
    // The count is taken first, so bindings added by a callback wait for the next event.
    for (std::size_t i = 0, count = events_.size(); i < count && touchListener_; ++i) {
        auto& event = events_[i];
        if (event.type != type) continue;
        event.touch = touch;
        event.triggetCallback();
        event.touch = nullptr;
        // Reset after each callback, so that one request does not carry over to a later touch.
        if (std::exchange(event.stopPropagation, false) && touch) touch->stopPropagation();
    }
}

}  // namespace qm
