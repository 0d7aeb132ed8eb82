#pragma once

#include "framework/VPanel.h"

namespace qm {

// Changes the textbook version of a family's group, then starts that group's scene afresh.
// Intent: a FamilyPlace; "select_version", the version whose page shows first.
class NavGradeVersionPanel : public VPanel {
protected:
    void willLoad() override;
    void willEnter() override;

private:
    void chooseVersion(int courseId, int versionId);
};

}  // namespace qm
