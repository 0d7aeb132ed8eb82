#include "ui/buttons/VButtonBase.h"

#include <cmath>

#include "engine/scene/Put.h"
#include "platform/AudioManager.h"

namespace qm {
namespace {

// How far a finger may wander, on either axis, and still click.
constexpr float kClickSlop = 20;

}  // namespace

RefPtr<VButtonBase> VButtonBase::create(Size size) {
    return put(makeRef<VButtonBase>()).sized(size).node();
}

RefPtr<VButtonBase> VButtonBase::create(RefPtr<Node> normal, RefPtr<Node> pressed, RefPtr<Node> disabled) {
    return makeInitialised<VButtonBase>(normal, pressed, disabled);
}

VButtonBase::VButtonBase() {
    setAnchor(anchor::kCenter);
    setCascadeOpacity(true);

    auto* listener = addTouchListener(true);
    listener->onBegan = [this](Touch& touch) { return touchBegan(touch); };
    listener->onMoved = [this](Touch& touch) { touchMoved(touch); };
    listener->onEnded = [this](Touch& touch) { touchEnded(touch); };
    listener->onCancelled = [this](Touch&) { endPress(); };
}

bool VButtonBase::init(RefPtr<Node> normal, RefPtr<Node> pressed, RefPtr<Node> disabled) {
    if (normal) setSize(normal->size());
    normalNode_ = put(normal).anchored(anchor::kCenter).centeredIn(this);
    pressedNode_ = put(pressed).anchored(anchor::kCenter).hidden().centeredIn(this);
    disabledNode_ = put(disabled).anchored(anchor::kCenter).hidden().centeredIn(this);
    // One node may serve as several faces.
    showRestingFace();
    return true;
}

void VButtonBase::setEnabled(bool enabled) {
    const RefPtr<Node> keepAlive = this;
    if (enabled != enabled_) {
        if (const auto callback = enabledChangedCallback) callback(enabled);
    }
    enabled_ = enabled;
    if (disabledNode_) showRestingFace();
}

void VButtonBase::setSize(Size size) {
    Node::setSize(size);
    for (Node* face : {normalNode_.get(), pressedNode_.get(), disabledNode_.get()}) {
        if (face) face->setPosition(center());
    }
}

void VButtonBase::onExit() {
    if (pressed_) endPress();
    Node::onExit();
}

void VButtonBase::triggerClick() {
    const RefPtr<Node> keepAlive = this;
    if (const auto callback = clickCallback) callback();
}

void VButtonBase::triggerPress() {
    if (!enabled_ || !pressedNode_) return;
    if (normalNode_) normalNode_->setVisible(false);
    pressedNode_->setVisible(true);
}

void VButtonBase::triggerPressEnd() {
    showRestingFace();
}

bool VButtonBase::triggerKeyPress(int key) {
    const RefPtr<Node> keepAlive = this;
    const auto callback = keyPressCallback;
    return callback && callback(key);
}

void VButtonBase::playClickSound() {
    AudioManager::getInstance()->playEffect("click.mp3");
}

bool VButtonBase::touchBegan(const Touch& touch) {
    // A node of scale 0 contains no point.
    if (!isAncestorsVisible() || !containsWorldPoint(touch.location) || isClippedAt(touch.location)) return false;
    pressed_ = true;
    clickable_ = true;
    triggerPress();
    return true;
}

void VButtonBase::touchMoved(const Touch& touch) {
    const Vec2 travel = touch.travel();
    if (std::abs(travel.x) > kClickSlop || std::abs(travel.y) > kClickSlop) clickable_ = false;
}

void VButtonBase::touchEnded(const Touch& touch) {
    const bool tapped = clickable_ && containsWorldPoint(touch.location);
    endPress();
    if (tapped && enabled_) triggerClick();
}

void VButtonBase::endPress() {
    pressed_ = false;
    clickable_ = false;
    triggerPressEnd();
}

void VButtonBase::showRestingFace() {
    for (Node* face : {normalNode_.get(), pressedNode_.get(), disabledNode_.get()}) {
        if (face) face->setVisible(false);
    }
    Node* resting = !enabled_ && disabledNode_ ? disabledNode_.get() : normalNode_.get();
    if (resting) resting->setVisible(true);
}

}  // namespace qm
