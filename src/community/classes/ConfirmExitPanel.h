#pragma once

#include "framework/VPanel.h"

namespace qm {

/// Asks before the pupil leaves a class. Intent: "banji_id", "banji_name" and "school_name".
class ConfirmExitPanel : public VPanel {
public:
    static RefPtr<ConfirmExitPanel> create() { return makeRef<ConfirmExitPanel>(); }

private:
    void willEnter() override;

    void leave();

    bool asking_ = false;
};

}  // namespace qm
