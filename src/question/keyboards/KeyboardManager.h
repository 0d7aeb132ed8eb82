#pragma once

#include <array>

#include "engine/core/Singleton.h"
#include "question/keyboards/Keyboard.h"

namespace qm {

// The two keyboard slots. Start-up fills the first; a screen with a keyboard of its own fills the second, which wins,
// while it is open.
enum class KeyboardType { Answer = 0, Screen = 1 };

// Connects whichever input has the focus with whichever keyboard is registered.
class KeyboardManager : public Singleton<KeyboardManager> {
public:
    ~KeyboardManager();
    static void destoryInstance() { destroyInstance(); }

    // Both end any typing on the keyboard that was in the slot.
    void regKeyboard(RefPtr<Keyboard> keyboard, KeyboardType type);
    void unregKeyboard(KeyboardType type) { regKeyboard(nullptr, type); }
    // Null when both slots are empty.
    Keyboard* activeKeyboard() const;

    // As on Keyboard; false without one.
    bool show(Textinput* input, const Json& value, int maxLength, const std::string& extraKeys);
    bool hide(Textinput* input);
    bool isKeyboardShowed() const;

private:
    std::array<RefPtr<Keyboard>, 2> slots_;
};

}  // namespace qm
