#pragma once

#include <string>

#include "ui/screen/Dialogs.h"

namespace qm {

/// Fills a panel with the question whether to download over a mobile network, below the `reason` if there is one.
/// Its button "confirm" finishes the panel with {"comfirm": true}.
SmallTitleBox* addNoWifiPrompt(VPanel* panel, const std::string& reason = {});

}  // namespace qm
