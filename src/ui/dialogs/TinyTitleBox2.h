#pragma once

#include "ui/dialogs/TinyTitleBox.h"

namespace qm {

/// The small dialog frame made taller, 990 x 590.
class TinyTitleBox2 : public TinyTitleBox {
public:
    static RefPtr<TinyTitleBox2> create(bool head, bool trees, bool comeIn) {
        return makeRef<TinyTitleBox2>(head, trees, comeIn);
    }
    TinyTitleBox2(bool head, bool trees, bool comeIn);
};

}  // namespace qm
