#pragma once

#include "ui/dialogs/DialogFrame.h"

namespace qm {

/// The large dialog frame, 1677 x 944. It has no trees.
class TitleBox : public DialogFrame {
public:
    static RefPtr<TitleBox> create(bool head, bool trees, bool comeIn) {
        return makeRef<TitleBox>(head, trees, comeIn);
    }
    TitleBox(bool head, bool trees, bool comeIn);
};

}  // namespace qm
