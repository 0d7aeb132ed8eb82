#pragma once

#include "framework/VPanel.h"

namespace qm {

class MessageListPanel : public VPanel {
public:
    static RefPtr<MessageListPanel> create() { return makeRef<MessageListPanel>(); }
};

}  // namespace qm
