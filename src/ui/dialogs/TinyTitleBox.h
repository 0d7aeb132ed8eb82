/*
 * Offers a ready frame through create(), and to derived classes the inherited DialogFrame
 * constructor, with which TinyTitleBox2 passes a layout of its own.
 */
#pragma once

#include "ui/dialogs/DialogFrame.h"

namespace qm {

/// The small dialog frame, 990 x 490.
class TinyTitleBox : public DialogFrame {
public:
    static RefPtr<TinyTitleBox> create(bool head, bool trees, bool comeIn) {
        return makeRef<TinyTitleBox>(head, trees, comeIn);
    }
    TinyTitleBox(bool head, bool trees, bool comeIn);

protected:
    using DialogFrame::DialogFrame;
};

}  // namespace qm
