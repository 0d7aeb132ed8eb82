#pragma once

#include "ui/dialogs/DialogFrame.h"

namespace qm {

/// The medium dialog frame, 1346 x 762.
class SmallTitleBox : public DialogFrame {
public:
    static RefPtr<SmallTitleBox> create(bool head, bool trees, bool comeIn) {
        return makeRef<SmallTitleBox>(head, trees, comeIn);
    }
    SmallTitleBox(bool head, bool trees, bool comeIn);
};

}  // namespace qm
