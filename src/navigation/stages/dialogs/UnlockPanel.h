#pragma once

#include <string>

#include "framework/VPanel.h"

namespace qm {

// Offers the ways to open a locked stage, and leaves the action to the map. Intent: "stage_id".
// Result: {"unlock_stage_id", "unlock_stage_type": "gem" or "times"}.
class UnlockPanel : public VPanel {
public:
    static RefPtr<UnlockPanel> create() { return makeRef<UnlockPanel>(); }

    // What the dialog says to a pupil with that many chances left.
    static std::string messageFor(const Json& stage, int chances);

protected:
    void willEnter() override;

private:
    void choose(const char* way);
};

}  // namespace qm
