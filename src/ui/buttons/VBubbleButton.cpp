#include "ui/buttons/VBubbleButton.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "engine/text/Label.h"
#include "ui/effects/AZoom.h"

namespace qm {
namespace {

constexpr char kBounceKey[] = "action";
constexpr float kBounceInterval = 1.9f;

ActionPtr doubleBounce() {
    return repeat(sequence(scaleTo(0.1f, 1.2f), scaleTo(0.1f, 1)), 2);
}

// Stops a bounce without leaving the node half grown.
void calm(Node* node) {
    if (!node || !node->hasActions()) return;
    node->stopAllActions();
    node->setScale(1);
}

}  // namespace

RefPtr<VBubbleButton> VBubbleButton::create(const std::string& glow, const std::string& normal,
                                            const std::string& pressed, const std::string& badge) {
    return makeInitialised<VBubbleButton>(glow, normal, pressed, badge);
}

bool VBubbleButton::init(const std::string& glow, const std::string& normal, const std::string& pressed,
                         const std::string& badge) {
    glow_ = put(Sprite::createWithFrameName(glow)).running(AZoom::create(1.1f, 0.9f)).in(this);
    if (!glow_) return false;
    setSize(glow_->size());
    badge_ = put(Sprite::createWithFrameName(badge)).at(127, 120).hidden().in(this);
    if (badge_) badge_->setCascadeOpacity(true);
    VButtonBase::init(Sprite::createWithFrameName(normal), Sprite::createWithFrameName(pressed), nullptr);
    glow_->setPosition(center());
    return true;
}

void VBubbleButton::setNumber(int number) {
    if (!badge_) return;
    badge_->removeAllChildren();
    badge_->setVisible(number >= 1);
    if (number >= 1) put(Label::create(std::to_string(number), "Arial-BoldMT", 32)).at(25, 33).in(badge_);
}

void VBubbleButton::setEnableAction(bool enable, float delay) {
    if (enable && !bouncing_) schedule(kBounceKey, {.interval = kBounceInterval, .delay = delay}, [this] { bounce(); });
    if (!enable) {
        calm(getNormalNode());
        calm(badge_);
        unschedule(kBounceKey);
    }
    bouncing_ = enable;
}

void VBubbleButton::bounce() {
    if (isPressed()) return;
    for (Node* part : {getNormalNode(), badge_.get()}) {
        if (part && part->isVisible()) part->runAction(doubleBounce());
    }
}

void VBubbleButton::hideBubble(float duration) {
    glow_->stopAllActions();
    glow_->runAction(scaleTo(duration, 0));
}

void VBubbleButton::triggerPress() {
    calm(badge_);
    VButtonBase::triggerPress();
}

void VBubbleButton::triggerClick() {
    playClickSound();
    VButtonBase::triggerClick();
}

}  // namespace qm
