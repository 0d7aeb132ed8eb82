#pragma once

#include "framework/VPanel.h"

namespace qm {

// Celebrates a whole phonics category. Its button leaves the step list beneath it.
class PdPassPanel : public VPanel {
protected:
    void willLoad() override;
    void willEnter() override;

private:
    void lightExplode();
};

}  // namespace qm
