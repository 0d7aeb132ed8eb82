#pragma once

#include "framework/VPanel.h"

namespace qm {

// The medal at the end of a scripted step. Its button leaves the step beneath it.
class PdResultPanel : public VPanel {
protected:
    void willEnter() override;
};

}  // namespace qm
