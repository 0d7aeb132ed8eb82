#pragma once

#include "framework/VPanel.h"

namespace qm {

class TaskPanel : public VPanel {
public:
    static RefPtr<TaskPanel> create() { return makeRef<TaskPanel>(); }
};

}  // namespace qm
