/*
 * Joins an inner field, which holds the text and talks to the keyboard, with a blinking cursor
 * label. Calls are passed on to the inner field, whose callbacks come back to show or hide the
 * cursor and to lay both out again in resetContent.
 */
#include "ui/text/VTextField.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Put.h"
#include "framework/NodeEventDispatcher.h"
#include "ui/text/VTextFieldInner.h"

namespace qm {

RefPtr<VTextField> VTextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return makeRef<VTextField>(placeholder, fontName, fontSize);
}

VTextField::VTextField(const std::string& placeholder, const std::string& fontName, float fontSize) {
    setAnchor(anchor::kCenter);
    inner_ = put(makeRef<VTextFieldInner>(placeholder, fontName, fontSize)).anchored(anchor::kLeft).in(this);
    cursor_ = put(Label::create("|", fontName, fontSize)).anchored(anchor::kLeft).hidden().in(this);
    // Set once both children exist, because resetContent uses the two of them.
    inner_->textChangedCallback = [this] { resetContent(); };
    inner_->attachCallback = [this] { cursor_->setVisible(true); };
    inner_->detachCallback = [this] { cursor_->setVisible(false); };
    resetContent();

    // While the cursor shows, it hears every tap and closes the keyboard. It lies above the field, so a tap on the
    // field opens the keyboard again straight after.
    auto* events = NodeEventDispatcher::getInstance();
    events->bind(
        NodeEvent::EVENT_TYPE_CLICK, [this](NodeEvent*) { detachWithIME(); }, cursor_, false, true);
    events->bind(
        NodeEvent::EVENT_TYPE_CLICK, [this](NodeEvent*) { attachWithIME(); }, this);
}

VTextField::~VTextField() {
    detachWithIME();
    // The callbacks hold this object, so they are emptied before it goes; the detach above comes
    // first, while they can still run.
    inner_->textChangedCallback = inner_->attachCallback = inner_->detachCallback = nullptr;
}

void VTextField::attachWithIME() {
    inner_->attachWithIME();
}

void VTextField::detachWithIME() {
    inner_->detachWithIME();
}

void VTextField::setString(const std::string& text) {
    inner_->setString(text);
}

const std::string& VTextField::getString() const {
    return inner_->getString();
}

void VTextField::setMaxLength(int length) {
    inner_->setMaxLength(length);
}

void VTextField::setPasswordEnabled(bool enabled) {
    inner_->setPasswordEnabled(enabled);
}

void VTextField::setPlaceHolderColor(Color color) {
    inner_->setPlaceHolderColor(color);
}

void VTextField::setTextColor(Color color) {
    inner_->setTextColor(color);
    cursor_->setTextColor(color);
}

void VTextField::setSize(Size size) {
    Node::setSize(size);
    resetContent();
}

void VTextField::resetContent() {
    // A size of zero means none was set, so it is taken from the content: a text 200 wide and a
    // cursor of 10 give 210. Later texts leave that size alone. Node::setSize is named because the
    // class's own setSize would call back into this method.
    if (size() == Size{}) Node::setSize({inner_->width() + cursor_->width(), inner_->height()});
    inner_->setPosition(0, height() / 2);
    // With no text the cursor stands at the left edge, whatever the inner field's width.
    cursor_->setPosition(getString().empty() ? 0 : inner_->width(), height() / 2);
    // Without this, each change of text would add another endless blink to those already running.
    cursor_->stopAllActions();
    cursor_->runAction(forever(sequence(fadeIn(0.2f), delay(0.4f), fadeOut(0.2f), delay(0.4f))));
}

}  // namespace qm
