#pragma once

#include "framework/VPanel.h"

namespace qm {

class DailyTaskPanel : public VPanel {
public:
    static RefPtr<DailyTaskPanel> create() { return makeRef<DailyTaskPanel>(); }
};

}  // namespace qm
