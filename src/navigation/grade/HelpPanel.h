#pragma once

#include "framework/VPanel.h"

namespace qm {

class HelpPanel : public VPanel {
public:
    static RefPtr<HelpPanel> create() { return makeRef<HelpPanel>(); }
};

}  // namespace qm
