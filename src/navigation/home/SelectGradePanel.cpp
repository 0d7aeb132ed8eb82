/*
 * Has the user pick one of three school sections, sends it as the grade and, once that is
 * accepted, opens NavigationScene in place of the current scene.
 */
#include "navigation/home/SelectGradePanel.h"

#include "navigation/grade/NavigationScene.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void SelectGradePanel::willLoad() {
    setBackground(kDimmed);
    trackEvent("sel_grade");
}

void SelectGradePanel::willEnter() {
    auto* box = put(TinyTitleBox::create(false, true, true)).in(root);
    box->setTitle("", "选择学段", kRegularFont);
    // The choice is required, so there is no close button; HomeScene reopens the panel if the back
    // key closes it.
    box->hideCloseButton();

    float x = 660;
    for (const int section : {10, 20, 30}) {
        // std::exchange yields the old x and moves it on, which places the buttons at 660, 960 and
        // 1260. The callback is set afterwards because it needs the finished button.
        auto* button =
            putButton(format("sel_grade_%d", section), {}).at(std::exchange(x, x + 300), middleY() + 20).in(box);
        button->clickCallback = [this, section, button] { choose(section, button); };
    }
    putBoldLabel(Settings::getInstance()->get("contact").asString(), 24, {193, 192, 192})
        .at(kMiddleX, middleY() - 165)
        .in(box);
}

void SelectGradePanel::choose(int section, VButton* button) {
    trackEvent("sel_grade", {{"grade_id", section}});
    // Keeps a second tap from sending the choice twice. Only a failure enables the button again.
    button->setEnabled(false);
    trackEvent("sel_grade_sel", {{"grade_id", section}});

    const auto enterSection = [this, section](const Json&) {
        trackEvent("sel_grade_ok", {{"grade_id", section}});
        const auto navigation = NavigationScene::create();
        if (intent.has("target_data")) navigation->setIntent("open_target", intent["target_data"]);
        openScene(navigation, {}, START_REPLACE);
    };
    const auto offerAgain = [button](const std::string& message, const Json&) {
        toastError(message);
        button->setEnabled(true);
    };
    actBehindOverlay(this, {{"type", "set_grade"}, {"grade_id", section}}, enterSection,
                     {.overlay = blockingSpinner(), .onFailure = offerAgain});
}

}  // namespace qm
