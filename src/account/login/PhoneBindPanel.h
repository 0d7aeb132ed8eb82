#pragma once

#include "framework/VPanel.h"

namespace qm {

class PhoneBindPanel : public VPanel {
public:
    static RefPtr<PhoneBindPanel> create() { return makeRef<PhoneBindPanel>(); }
};

}  // namespace qm
