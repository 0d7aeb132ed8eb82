#pragma once

#include "framework/VPanel.h"

namespace qm {

class MistakePanel : public VPanel {
public:
    static RefPtr<MistakePanel> create() { return makeRef<MistakePanel>(); }
};

}  // namespace qm
