#pragma once

#include "question/keyboards/KeyCodes.h"
#include "ui/buttons/VButtonBase.h"

namespace qm {

class Keyboard;

// A key of either keyboard. It clicks, and presses its code on the keyboard that it is part of.
class KeyboardKey : public VButtonBase {
public:
    // Shows the frames of its code, or else what it types on the blank key. `variant` picks another shape, as "_r2".
    static RefPtr<KeyboardKey> createWidthKeyCode(Keyboard* keyboard, KeyCode code, const std::string& variant = {});

    void triggerClick() override;
};

}  // namespace qm
