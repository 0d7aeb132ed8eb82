#pragma once

#include "navigation/stages/chapters/PackageDialog.h"

namespace qm {

// Starts a pack's download: at once and unseen on Wi-Fi, and after a warning on any other network.
class CategoryNoWifiFrag : public PackageDialog {
public:
    static RefPtr<CategoryNoWifiFrag> create() { return makeRef<CategoryNoWifiFrag>(); }

protected:
    void willEnter() override;
};

}  // namespace qm
