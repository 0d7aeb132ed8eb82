#pragma once

#include "ui/buttons/VButton.h"

namespace qm {

// A button whose only face is a label. Give it a larger size for a more forgiving hit area.
class VLabelButton : public VButton {
public:
    // Null without a label.
    static RefPtr<VLabelButton> create(RefPtr<Node> label);

    bool init(RefPtr<Node> label);
};

}  // namespace qm
