#pragma once

#include "framework/VPanel.h"

namespace qm {

// All of the pupil's homework, month by month. Intent: "from", for the usage log.
class HomeworkListPanel : public VPanel {
public:
    static RefPtr<HomeworkListPanel> create() { return makeRef<HomeworkListPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;
};

}  // namespace qm
