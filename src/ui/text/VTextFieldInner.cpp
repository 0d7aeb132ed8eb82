/*
 * Passes typing on to the base text field, cut to the room left under the limit, and tells the
 * owner what happened through flags and optional callbacks.
 */
#include "ui/text/VTextFieldInner.h"

#include "ui/text/UTF8Utils.h"

namespace qm {

void VTextFieldInner::setPasswordEnabled(bool enabled) {
    password_ = enabled;
    setMask(enabled ? passwordMask_ : "");
}

void VTextFieldInner::setPasswordStyleText(const std::string& mask) {
    if (mask.size() != 1 || mask[0] < '!' || mask[0] > '~') return;
    passwordMask_ = mask;
    // Shows the new mask at once if the password mode is on; otherwise the shown mask stays empty.
    setPasswordEnabled(password_);
}

void VTextFieldInner::insertText(const std::string& text) {
    // A lone line break neither sets the inserted flag nor meets the limit.
    if (text == "\n") return TextField::insertText(text);
    activity.inserted = true;
    if (maxLength_ <= 0) return TextField::insertText(text);
    TextField::insertText(std::string(UTF8Utils::prefix(text, maxLength_ - getCharCount())));
}

void VTextFieldInner::deleteBackward() {
    activity.deleted = true;
    TextField::deleteBackward();
}

void VTextFieldInner::onAttached() {
    activity.attached = true;
    if (attachCallback) attachCallback();
}

void VTextFieldInner::onDetached() {
    activity.detached = true;
    if (detachCallback) detachCallback();
}

void VTextFieldInner::onShownTextChanged() {
    if (textChangedCallback) textChangedCallback();
}

}  // namespace qm
