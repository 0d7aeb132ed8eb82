#pragma once

#include "framework/VPanel.h"

namespace qm {

class VButton;

// The dialog that asks a new pupil for their grade section, then leads to its navigation.
// Intent: "target_data", a jump for that navigation to perform.
class SelectGradePanel : public VPanel {
public:
    static RefPtr<SelectGradePanel> create() { return makeRef<SelectGradePanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;

private:
    void choose(int section, VButton* button);
};

}  // namespace qm
