#pragma once

#include "framework/VPanel.h"

namespace qm {

class SettingPanel : public VPanel {
public:
    static RefPtr<SettingPanel> create() { return makeRef<SettingPanel>(); }
};

}  // namespace qm
