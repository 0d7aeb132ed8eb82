#pragma once

#include "framework/VPanel.h"

namespace qm {

// What the envelope that was just opened held, and today's lucky list.
class HongBaoResultPanel : public VPanel {
public:
    static RefPtr<HongBaoResultPanel> create() { return makeRef<HongBaoResultPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;
};

}  // namespace qm
