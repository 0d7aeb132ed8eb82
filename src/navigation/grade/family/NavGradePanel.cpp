/*
 * Shows a dialog with a row of sections and a grid of grades, and acts on the tapped one. A tapped
 * section loads its navigation and reopens this panel for that section, where nothing is committed
 * until a grade is picked. A grade then either switches within the present family or, for a new
 * section, goes through enterSection, which informs the service and replaces the scene. place_ is
 * set on entering and read by all the later steps.
 */
#include "navigation/grade/family/NavGradePanel.h"

#include "navigation/grade/NavHelper.h"
#include "navigation/grade/NavigationEntry.h"
#include "navigation/grade/NavigationScene.h"
#include "navigation/grade/family/NavGradeVersionPanel.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

struct Section {
    int id;
    const char* name;
};

constexpr Section kSections[] = {{10, "小学"}, {20, "初中"}, {30, "高中"}};

// The current choice shows its pressed face and takes no tap.
Placement<VButton> putChoice(const std::string& stem, const std::string& caption, bool isCurrent, OnClick onClick) {
    return putButton(stem + "_normal.png", stem + "_pressed.png", stem + "_pressed.png", std::move(onClick))
        .with([&](VButton& button) {
            button.setEnabled(!isCurrent);
            putLabel(caption, 42, {174, 101, 41}).centeredIn(&button);
        });
}

}  // namespace

void NavGradePanel::willLoad() {
    // Coming back to the panel does not count as another opening.
    if (!isReturning()) trackEvent("new_switch_grade", FamilyPlace::of(intent).toParams());
}

void NavGradePanel::willEnter() {
    place_ = FamilyPlace::of(intent);
    if (isNewSection()) {
        // A section that was just picked comes without a family, so its first one is taken.
        place_.family = navigationEntry(place_.section)["familys"][0]["key"].asString();
    } else if (place_.familyData().isNull()) {
        return finish();
    }

    const auto frame = SmallTitleBox::create(false, true, !isNewSection());
    addDialog(this, frame);
    frame->setTitle("boxt_icon_change.png", "更改年级版本", kRegularFont);
    addSections(frame);
    addGrades(frame);

    const auto grades = place_.familyData().members();
    // With one grade or none there is nothing to choose, so the section is entered at once, with
    // an empty grade if there is none. No grade is reported, as the pupil picked none.
    if (isNewSection() && grades.size() < 2) enterSection(grades.empty() ? "" : grades[0].name.asString(), false);
}

void NavGradePanel::addSections(Node* frame) {
    auto* box = putNineSlice("g_sbox_s9.png", 1260, 150).at(kMiddleX, middleY() + 200).in(frame);
    putLabel("选学段", 38).at(90, 70).in(box);
    // The three choices land at 275, 505 and 735, as exchange hands back the old x.
    float x = 275;
    for (const Section& section : kSections) {
        putChoice("nm_sw_c", section.name, section.id == place_.section,
                  [this, &section] { chooseSection(section.id); })
            .at(std::exchange(x, x + 230), 70)
            .in(box);
    }
    // A section that was just picked has no chosen group yet, and versions belong to a group.
    if (!isNewSection()) addVersion(box);
}

void NavGradePanel::addVersion(Node* sectionBox) {
    const Json& group = place_.groupData();
    // A single version leaves nothing to change.
    if (group["versions"].elements().size() < 2) return;
    putLabel(group["version_name"].asString(), 38).at(950, 70).named("version_name").in(sectionBox);
    putButton("nm_sw_v", [this] { openPanel<NavGradeVersionPanel>(place_.toIntent()); })
        .at(1130, 70)
        .named("change_version")
        .in(sectionBox);
}

void NavGradePanel::addGrades(Node* frame) {
    auto* box = putNineSlice("g_sbox_s9.png", 1260, 420).at(kMiddleX, middleY() - 110).in(frame);
    int index = 0;
    for (const auto& [key, grade] : place_.familyData().members()) {
        const auto choose = [this, chosen = key.asString()] { chooseGrade(chosen); };
        putChoice("nm_sw_g", grade["grade_name"].asString(), key == place_.grade, choose)
            .at(230 + 400 * (index % 3), 320 - 150 * (index / 3))
            .in(box);
        ++index;
    }
}

void NavGradePanel::chooseSection(int section) {
    // The navigation is loaded first because the reopened panel reads its families and grades from
    // it on entering.
    preloadBehindOverlay(this, navigationRequest(section), [section] {
        openPanel<NavGradePanel>({{"grade_id", section}, {"reload_grade", 1}}, START_REPLACE);
    });
}

void NavGradePanel::chooseGrade(const std::string& grade) {
    if (isNewSection()) return enterSection(grade, true);
    // The service expects the place that is being left here.
    Player::me()->act(place_.toParams({{"type", "set_sub_grade"}}), {}, this);
    NavHelper::switchTo({place_.section, place_.family, grade, place_.group});
}

void NavGradePanel::enterSection(const std::string& grade, bool reportGrade) {
    // Runs once the section has been set, so the grade is reported after the section it belongs
    // to. The grade is captured by value because the caller's string may be gone by then.
    const auto onGradeSet = [this, grade, reportGrade](const Json&) {
        if (reportGrade) {
            Player::me()->act({{"type", "set_sub_grade"},
                               {"grade_id", place_.section},
                               {"family", place_.family},
                               {"family_grade", grade}},
                              {}, this);
        }
        const auto navigation = NavigationScene::create();
        navigation->intent = {
            {"target_grade_id", place_.section}, {"target_family", place_.family}, {"target_family_grade", grade}};
        VDirector::getInstance()->replaceAndPopTo(navigation, 0);
    };
    actBehindOverlay(this, {{"type", "set_grade"}, {"grade_id", place_.section}}, onGradeSet);
}

}  // namespace qm
