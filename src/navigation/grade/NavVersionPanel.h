#pragma once

#include "framework/VPanel.h"

namespace qm {

// Changes the textbook version of a navigation item, and then closes with {"set_version_success": true}.
// Intent: that of `intentFor`; "from" and "from_id" are handed back in the result.
class NavVersionPanel : public VPanel {
public:
    static Json intentFor(const Json& item, int section);

protected:
    void willEnter() override;

private:
    void choose(int versionId);
};

}  // namespace qm
