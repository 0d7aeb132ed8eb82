#pragma once

#include "framework/VPanel.h"

namespace qm {

// The extra goals of the stage that is being played. Intent: "stage_id".
class TaskPanel : public VPanel {
public:
    static RefPtr<TaskPanel> create() { return makeRef<TaskPanel>(); }

protected:
    void willEnter() override;
};

}  // namespace qm
