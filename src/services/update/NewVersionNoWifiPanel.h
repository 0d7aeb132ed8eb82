#pragma once

#include "framework/VPanel.h"

namespace qm {

/// Asks before an update is downloaded over a mobile network. Consent is the pop data
/// {"comfirm": true}.
class NewVersionNoWifiPanel : public VPanel {
protected:
    void willEnter() override;
};

}  // namespace qm
