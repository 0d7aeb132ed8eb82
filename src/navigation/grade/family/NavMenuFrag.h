#pragma once

#include "framework/VFragment.h"
#include "framework/VScene.h"

namespace qm {

class NavMenuFrag : public VFragment {
public:
    // Adds a menu for the place that the host's intent names. It stays empty when the host is in no family.
    static void addTo(VScene* host, int z = 0) { host->addFragment(makeRef<NavMenuFrag>(), z); }
};

}  // namespace qm
