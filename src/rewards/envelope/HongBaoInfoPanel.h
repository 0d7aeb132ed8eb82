#pragma once

#include "framework/VPanel.h"

namespace qm {

class HongBaoInfoPanel : public VPanel {
public:
    static RefPtr<HongBaoInfoPanel> create() { return makeRef<HongBaoInfoPanel>(); }
};

}  // namespace qm
