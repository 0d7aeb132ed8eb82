#pragma once

#include "framework/VPanel.h"

namespace qm {

// The envelopes that the pupil has opened, and their withdrawals.
class HongBaoHistoryPanel : public VPanel {
public:
    static RefPtr<HongBaoHistoryPanel> create() { return makeRef<HongBaoHistoryPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;
};

}  // namespace qm
