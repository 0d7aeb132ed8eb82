#pragma once

#include "navigation/stages/chapters/PackageDialog.h"

namespace qm {

// Deletes a stored pack once the pupil has confirmed it.
class CategoryDeleteFrag : public PackageDialog {
public:
    static RefPtr<CategoryDeleteFrag> create() { return makeRef<CategoryDeleteFrag>(); }

protected:
    void willEnter() override;
};

}  // namespace qm
