#pragma once

#include "framework/VPanel.h"

namespace qm {

/// The pupil's energy, and the rule by which it comes back.
class KsEnergyPanel : public VPanel {
protected:
    void willEnter() override;
};

}  // namespace qm
