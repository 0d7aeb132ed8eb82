#pragma once

#include "navigation/stages/chapters/PackageDialog.h"

namespace qm {

// Tells the name, size and date of a stored pack, and offers to delete it.
class CategoryDetailFrag : public PackageDialog {
public:
    static RefPtr<CategoryDetailFrag> create() { return makeRef<CategoryDetailFrag>(); }

protected:
    void willEnter() override;
};

}  // namespace qm
