/*
 * Offers the versions of one navigation item, submits the chosen one as a "set_version" action and
 * closes with a result for the screen beneath.
 */
#include "navigation/grade/NavVersionPanel.h"

#include "navigation/grade/ChoicePages.h"
#include "services/screen/ScreenKit.h"

namespace qm {

Json NavVersionPanel::intentFor(const Json& item, int section) {
    // Two grades travel together: `choose` sends "grade_real_id", the section on show, as
    // "grade_id", and the item's own grade as "item_grade_id".
    return {{"grade_real_id", section},
            {"item_grade_id", item["grade_id"].asInt()},
            {"course_id", item["course_id"]},
            {"versions", item["versions"]},
            {"select_version", item["version"]}};
}

void NavVersionPanel::willEnter() {
    logPageView("/Quillmoor/nav_set_version.shtml");
    const int current = intent["select_version"].asInt();
    addVersionDialog(this, intent["versions"], current, current, [this](int id) { choose(id); });
}

void NavVersionPanel::choose(int versionId) {
    const auto close = [this](const Json&) {
        // `NavigationScene::willDiscover` reads this result: the success flag makes it reload, and
        // a "from" of "nav_options" makes it open the options of item "from_id" again.
        Json result{{"set_version_success", true}};
        if (intent.has("from")) {
            result.at("from") = intent["from"];
            result.at("from_id") = intent["from_id"];
        }
        finishWithData(result);
    };
    actBehindOverlay(this,
                     {{"type", "set_version"},
                      {"grade_id", intent["grade_real_id"].asInt()},
                      {"course_id", intent["course_id"].asInt()},
                      {"item_grade_id", intent["item_grade_id"].asInt()},
                      {"version_id", versionId},
                      {"from", "navigation"}},
                     close, {.overlay = blockingSpinner()});
}

}  // namespace qm
