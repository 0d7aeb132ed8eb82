/*
 * Offers the versions of the group that the intent names, and sends the chosen one to the service
 * together with the group's course. When that action succeeds, the same place is opened again
 * through switchTo, so the version changes but section, family, grade and group do not.
 */
#include "navigation/grade/family/NavGradeVersionPanel.h"

#include "navigation/grade/ChoicePages.h"
#include "navigation/grade/NavHelper.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void NavGradeVersionPanel::willLoad() {
    if (!isReturning()) trackEvent("new_switch_version", FamilyPlace::of(intent).toParams());
}

void NavGradeVersionPanel::willEnter() {
    const auto place = FamilyPlace::of(intent);
    const Json& group = place.groupData();
    // The course id is read now and copied into the callback, so a later choice does not depend on
    // the group's data.
    addVersionDialog(this, group["versions"], group["version_id"].asInt(), intent["select_version"].asInt(),
                     [this, courseId = group["course_id"].asInt()](int id) { chooseVersion(courseId, id); });
}

void NavGradeVersionPanel::chooseVersion(int courseId, int versionId) {
    const auto place = FamilyPlace::of(intent);
    actBehindOverlay(this,
                     {{"type", "set_version"},
                      {"grade_id", place.section},
                      {"course_id", courseId},
                      {"version_id", versionId},
                      {"from", "navigation_v3"}},
                     [place](const Json&) { NavHelper::switchTo(place); }, {.overlay = blockingSpinner()});
}

}  // namespace qm
