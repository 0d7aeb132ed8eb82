#include "question/keyboards/Keyboard.h"

#include "question/text/TextTools.h"

namespace qm {

std::string textOfKey(KeyCode code, std::string_view text) {
    if (code == kKeyText) return std::string(text);
    if (code == kKeyPi) return std::string(kPiText);
    return code >= '!' && code <= '~' ? std::string(1, static_cast<char>(code)) : "";
}

Keyboard::Keyboard() {
    setName("keyboard");
    setAnchor(anchor::kCenter);
}

bool Keyboard::show(Textinput* input, const Json& value, int maxLength, const std::string& /*extraKeys*/) {
    // The previous input is no longer the target when it blurs, so it does not take the keyboard away with it.
    Textinput* previous = std::exchange(target_, input);
    if (previous && previous != input) previous->blur();

    value_ = value.isArray() ? value : Json::array();
    maxLength_ = static_cast<std::size_t>(std::max(maxLength, kLeastMaxLength));
    setVisible(true);
    onValueChanged();
    return previous == nullptr;
}

bool Keyboard::hide(Textinput* input) {
    if (!isFocusTarget(input)) return false;
    target_ = nullptr;
    input->blur();
    return true;
}

bool Keyboard::triggerKeyPress(KeyCode code, std::string_view text) {
    const RefPtr<Keyboard> self(this);
    if (!target_ || !target_->triggerKeypress(code)) return false;
    if (code == kKeyEnter) return true;
    // The input may have moved the focus elsewhere, or nowhere.
    if (!target_ || !(code == kKeyDelete ? deleteLast() : append(textOfKey(code, text)))) return false;
    onValueChanged();
    target_->setValue(value_);
    return true;
}

// The string that typing goes into. Anything else at the end is left as it is, and a new string follows it.
Json& Keyboard::getLastValue() {
    if (value_.empty()) return value_.PushBack("");
    Json& last = value_.elements().back();
    if (last.isNull()) last = "";
    return last.isString() ? last : value_.PushBack("");
}

bool Keyboard::append(std::string_view text) {
    if (text.empty()) return false;
    Json& last = getLastValue();
    if (last.view().size() >= maxLength_) return false;
    last = last.asString().append(text);
    return true;
}

bool Keyboard::deleteLast() {
    if (value_.empty()) return false;
    Json& last = value_.elements().back();
    if (!last.isString() && !last.isNull()) return false;

    std::string text = last.asString();
    while (!text.empty() && object::isContinuationByte(text.back())) text.pop_back();
    if (!text.empty()) text.pop_back();
    last = text;
    if (text.empty()) value_.eraseElement(value_.size() - 1);
    return true;
}

}  // namespace qm
