#pragma once

#include "framework/VPanel.h"

namespace qm {

class HongBaoResultPanel : public VPanel {
public:
    static RefPtr<HongBaoResultPanel> create() { return makeRef<HongBaoResultPanel>(); }
};

}  // namespace qm
