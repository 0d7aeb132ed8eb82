#pragma once

#include "framework/VPanel.h"

namespace qm {

// Asks before a homework is handed in. Intent: "message". Confirmed, it finishes with {"confirm": true}.
class HomeworkConfirmSubmitPanel : public VPanel {
protected:
    void willEnter() override;
};

}  // namespace qm
