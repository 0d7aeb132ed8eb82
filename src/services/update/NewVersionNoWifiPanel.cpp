#include "services/update/NewVersionNoWifiPanel.h"

#include "services/screen/NoWifiPrompt.h"

namespace qm {

void NewVersionNoWifiPanel::willEnter() {
    addNoWifiPrompt(this);
}

}  // namespace qm
