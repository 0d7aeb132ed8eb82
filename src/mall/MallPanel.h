#pragma once

#include "framework/VPanel.h"

namespace qm {

class MallPanel : public VPanel {
public:
    static RefPtr<MallPanel> create() { return makeRef<MallPanel>(); }
};

}  // namespace qm
