#pragma once

#include "question/keyboards/Keyboard.h"

namespace qm {

// The digit pad of mental arithmetic, which its screen places and which stays visible. The user default
// "keyboard_style" lays it out wide ("down") or tall (anything else).
class KsKeyboard : public Keyboard {
public:
    static RefPtr<KsKeyboard> create();
    KsKeyboard();

private:
    struct Layout;

    void addKeys(const Layout& layout);
};

}  // namespace qm
