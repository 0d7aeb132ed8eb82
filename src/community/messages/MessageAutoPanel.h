#pragma once

#include "framework/VPanel.h"

namespace qm {

class MessageAutoPanel : public VPanel {
public:
    static RefPtr<MessageAutoPanel> create() { return makeRef<MessageAutoPanel>(); }
    static bool hasMessage() { return false; }
};

}  // namespace qm
