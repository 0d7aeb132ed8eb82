#pragma once

#include "navigation/stages/chapters/PackageDialog.h"

namespace qm {

// Describes a chapter's pack and offers to download it.
class CategoryDownloadFrag : public PackageDialog {
public:
    static RefPtr<CategoryDownloadFrag> create() { return makeRef<CategoryDownloadFrag>(); }

protected:
    void willLoad() override;
    void willEnter() override;
};

}  // namespace qm
