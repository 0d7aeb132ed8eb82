#pragma once

#include "framework/VPanel.h"

namespace qm {

class ThumbUpLogPanel : public VPanel {
public:
    static RefPtr<ThumbUpLogPanel> create() { return makeRef<ThumbUpLogPanel>(); }
};

}  // namespace qm
