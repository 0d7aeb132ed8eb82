#include "question/keyboards/KeyboardManager.h"

namespace qm {

KeyboardManager::~KeyboardManager() {
    unregKeyboard(KeyboardType::Screen);
    unregKeyboard(KeyboardType::Answer);
}

void KeyboardManager::regKeyboard(RefPtr<Keyboard> keyboard, KeyboardType type) {
    const RefPtr<Keyboard> previous = std::exchange(slots_.at(static_cast<std::size_t>(type)), std::move(keyboard));
    // Out of its slot, it would not hear of its input's end.
    if (previous) previous->hide(previous->focusTarget());
}

Keyboard* KeyboardManager::activeKeyboard() const {
    return slots_[1] ? slots_[1].get() : slots_[0].get();
}

bool KeyboardManager::show(Textinput* input, const Json& value, int maxLength, const std::string& extraKeys) {
    Keyboard* keyboard = activeKeyboard();
    return keyboard && keyboard->show(input, value, maxLength, extraKeys);
}

// The input may have been focused before the second slot was filled, so both keyboards are asked.
bool KeyboardManager::hide(Textinput* input) {
    bool hidden = false;
    for (const auto& keyboard : slots_) hidden |= keyboard && keyboard->hide(input);
    return hidden;
}

bool KeyboardManager::isKeyboardShowed() const {
    const Keyboard* keyboard = activeKeyboard();
    return keyboard && keyboard->isShowed();
}

}  // namespace qm
