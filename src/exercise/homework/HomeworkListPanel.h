#pragma once

#include "framework/VPanel.h"

namespace qm {

class HomeworkListPanel : public VPanel {
public:
    static RefPtr<HomeworkListPanel> create() { return makeRef<HomeworkListPanel>(); }
};

}  // namespace qm
