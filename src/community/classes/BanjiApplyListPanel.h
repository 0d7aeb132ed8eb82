#pragma once

#include "framework/VPanel.h"

namespace qm {

/// The table of the pupil's class applications. A class that they are in can be left from here.
class BanjiApplyListPanel : public VPanel {
public:
    static RefPtr<BanjiApplyListPanel> create() { return makeRef<BanjiApplyListPanel>(); }

private:
    void willLoad() override;
    void willEnter() override;
};

}  // namespace qm
