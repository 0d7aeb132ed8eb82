#pragma once

#include "framework/VPanel.h"

namespace qm {

// The service agreement.
class PriciplePanel : public VPanel {
protected:
    void willEnter() override;
};

}  // namespace qm
