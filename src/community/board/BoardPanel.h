#pragma once

#include "framework/VPanel.h"

namespace qm {

class BoardPanel : public VPanel {
public:
    static RefPtr<BoardPanel> create() { return makeRef<BoardPanel>(); }
};

}  // namespace qm
