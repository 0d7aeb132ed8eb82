// A player that can change its rate offers three rates; any other offers the video's two versions.

#include "engine/io/UserDefaults.h"
#include "exercise/video/VideoPanel.h"
#include "platform/video/VVideoView.h"
#include "services/screen/ScreenKit.h"
#include "ui/buttons/VSwitch.h"

namespace qm {
namespace {

constexpr Color kUnavailable{141, 134, 120, 255};
// Indexed by a choice's place in the list, so addSpeedSet can take at most three choices.
constexpr float kChoiceY[] = {53, 134, 214};

// 80 becomes "X0.8" and 90 becomes "X0.9".
std::string rateCaption(int percent) {
    return percent == 100 ? "原速" : format("X%.1f", percent / 100.0);
}

}  // namespace

// One row of the list. The name becomes the row's node name, and a row that is not available is
// greyed and disabled.
struct VideoPanel::SpeedChoice {
    const char* name;
    std::string caption;
    bool selected;
    OnClick choose;
    bool available = true;
};

// The owner's onSpeedChanged is told only about versions, not about rates. It is called on each
// rebuild, whether or not the version has changed.
void VideoPanel::reloadSpeedSet() {
    if (canSetSpeed_) return reloadSpeedRateSet();
    if (onSpeedChanged) onSpeedChanged(speedName);
    const bool slow = speedName == "slow";
    // The slow row can be chosen only when the video has a slow version to load.
    addSpeedSet(slow ? "慢速" : "原速", "v_speed_extra.png",
                {{"normal", "原速", !slow, [this] { chooseVersion("normal"); }},
                 {"slow", "慢速", slow, [this] { chooseVersion("slow"); }, !slow_.url.empty()}});
}

void VideoPanel::reloadSpeedRateSet() {
    // A stored rate other than 80 or 90 marks the normal row, so exactly one row is marked.
    const int marked = speedRate_ == 80 || speedRate_ == 90 ? speedRate_ : 100;
    const auto rate = [this, marked](const char* name, int percent) {
        return SpeedChoice{name, rateCaption(percent), percent == marked, [this, percent] { chooseRate(percent); }};
    };
    addSpeedSet(rateCaption(speedRate_), "v_speed_extra_long.png",
                {rate("normal", 100), rate("mid", 90), rate("slow", 80)});
}

// Builds the button and its list anew. The old pair goes first, since setSpeedListOpen and
// setSpeedSetVisible look both up by name and must find the new ones.
void VideoPanel::addSpeedSet(const std::string& caption, const std::string& listFrame,
                             const std::vector<SpeedChoice>& choices) {
    bottomBar->removeChildByName("speed");
    bottomBar->removeChildByName("speed_extra");

    auto* list = putSprite(listFrame).at(0, choices.size() > 2 ? 238 : 200).named("speed_extra").hidden().in(bottomBar);
    // Without its frame picture there is no list, and then no button to open it either.
    if (!list) return;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const SpeedChoice& choice = choices[i];
        auto* row = put(VButton::create(Size{170, 70})).at(82, kChoiceY[i]).named(choice.name).in(list);
        row->clickCallback = choice.choose;
        row->setEnabled(choice.available);
        putLabel(choice.caption, 42, choice.available ? kWhite : kUnavailable).at(72, 35).in(row);
        if (choice.selected) putSprite("v_speed_select.png").at(130, kChoiceY[i]).named("speed_mark").in(list);
    }

    // The list's own visibility is the only record of whether it is open. The button and the list
    // are replaced together, so the pointer kept here belongs to the current list.
    const auto toggle = [this, list] { setSpeedListOpen(!list->isVisible()); };
    auto* button = putButton("v_speed_bg.png", "", "", toggle).at(0, 75).named("speed").in(bottomBar);
    putLabel(caption, 42).at(72, 33).named("speed_label").in(button);
    putSprite("v_speed_down.png").at(133, 33).rotated(180).named("speed_up").in(button);
    layOutBottomBar();
}

void VideoPanel::setSpeedListOpen(bool open) {
    // The list is a direct child of the bar, but the arrow sits inside the button, hence the
    // deeper search for it.
    if (auto* list = bottomBar->child("speed_extra")) list->setVisible(open);
    if (auto* arrow = bottomBar->find("speed_up")) arrow->setRotation(open ? 0 : 180);
    // A list that is being read must not slide away under the finger.
    if (controlsShown_) holdBars(open);
}

void VideoPanel::setSpeedSetVisible(bool visible) {
    if (auto* button = bottomBar->child("speed")) button->setVisible(visible);
    setSpeedListOpen(visible);
}

void VideoPanel::chooseVersion(const std::string& name) {
    if (name == speedName) return;
    UserDefaults::getInstance()->setString(kVersionKey, name);
    // A video that is still loading does not play yet, but the switch already offers to pause it.
    const bool wasPlaying = isPlaying() || !playSwitch_->getStatus();
    // The playing state has to be read before this, while it still describes the version being
    // left.
    reloadVideo();
    reloadSpeedSet();
    // The rebuilt list starts hidden without passing through setSpeedListOpen, so the hold that
    // opening the old one put on the bars is released here.
    if (controlsShown_) holdBars(false);
    // The owner is asked again, since the other version may have to be streamed.
    if (wasPlaying && !tryStart()) showPaused();
}

void VideoPanel::chooseRate(int percent) {
    if (percent == speedRate_) return;
    UserDefaults::getInstance()->setInt(kRateKey, percent);
    // Set before the list is rebuilt, which takes its caption and its mark from this field.
    speedRate_ = percent;
    // A rate of 80 is passed on as 0.8. With no view yet, the choice is only stored.
    if (view_) view_->setSpeed(static_cast<float>(percent) / 100);
    reloadSpeedRateSet();
    if (controlsShown_) holdBars(false);
}

}  // namespace qm
