#pragma once

#include "framework/VPanel.h"

namespace qm {

class PhoneLoginPanel : public VPanel {
public:
    static RefPtr<PhoneLoginPanel> create() { return makeRef<PhoneLoginPanel>(); }
};

}  // namespace qm
