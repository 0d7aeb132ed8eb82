#pragma once

#include "framework/VPanel.h"

namespace qm {

/// The three switches of the point-reading player. Its intent, and the data that its close button finishes with, are
/// {"repeat", "show_translate", "show_track_area"}, each 0 or 1.
class DianduSetPanel : public VPanel {
protected:
    void willEnter() override;

private:
    Json readSwitches() const;
};

}  // namespace qm
