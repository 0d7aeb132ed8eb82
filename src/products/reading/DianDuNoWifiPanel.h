#pragma once

#include "framework/VPanel.h"

namespace qm {

/// Asks before a book is downloaded over a mobile network. However it is closed, it finishes with {"comfirm": bool}.
class DianDuNoWifiPanel : public VPanel {
protected:
    void willEnter() override;
};

}  // namespace qm
