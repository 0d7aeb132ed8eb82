/*
 * Builds the dialog from the player's stage record, and finishes at once if there is none. The
 * first page holds the title, rewards and achievement cards; a stage with goals also gets a second
 * page and two tab buttons, and switchTo shows one page with its button. The pages and buttons
 * hang from box_, which must be set before the helpers run. The start button finishes the dialog
 * and hands the intent to startStage, while the close button logs an event first.
 */
#include "navigation/stages/dialogs/StagePanel.h"

#include <algorithm>

#include "base/JsonTools.h"
#include "data/player/rules/StageRules.h"
#include "navigation/stages/StageStart.h"
#include "navigation/stages/dialogs/StageDialogParts.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AZoom.h"

namespace qm {
namespace {

constexpr int kRoundsForMedal = 3;
constexpr Vec2 kMedalPosition{150, 198};

void addTitle(Node* page, const Json& stage) {
    const int chapter = Player::me()->getCategory(stage["category_id"].asInt())["no"].asInt();
    // Chapter 2 and a "chapter_no" of 5 make the title begin with "2-5"; a long name is cut with
    // an ellipsis.
    const std::string title =
        format("%d-%d %s", chapter, stage["chapter_no"].asInt(), UTF8Utils::ellipsis(stage["name"].view(), 9.4f));
    put(Label::create(title, "Helvetica-Bold", 50))
        .at(kMiddleX, middleY() + 382)
        .named("title")
        .in(page)
        ->setTextColor(kStageDialogInk);
}

void addRewards(Node* page, const Json& stage) {
    const float y = middleY();
    putSprite("t_info.png").at(kMiddleX, y + 255).in(page);
    putBoldLabel(format("x%d", StagePanel::coinsOnOffer(stage)), 42).at(895, y + 246).named("coins").in(page);
    putBoldLabel(format("x%d", stage["award"]["total"]["experiences"].asInt()), 42).at(1195, y + 247).in(page);
    putSpriteIfAny(format("t_logo_%d.png", stage["type"].asInt())).at(517, y + 243).in(page);

    const Json& clover = stage["clover"];
    // The clover count is left out unless clovers are enabled and both keys are present.
    if (!clover["enabled"].isTrue() || !clover.has("for_stage_id") || !clover.has("rule")) return;
    putSprite("t_clover_bg.png").at(1403, y + 243).in(page);
    putBoldLabel(format("%d/%d", stage["me"]["clovers"].asInt(), 1), 36)
        .at(1456, y + 247)
        .in(page)
        ->enableOutline({33, 96, 126}, 2);
}

struct Achievement {
    const char* heading;
    const char* hint;
    std::string medal;
    bool completed;
};

// Returns the medal.
Node* addAchievement(Node* page, float x, const Achievement& achievement) {
    auto* card = putNineSlice("t_ebg_s9.png", 300, 400).at(x, middleY() - 135).in(page);
    putSprite(achievement.heading).at(150, 357).in(card);
    putSprite(achievement.hint).at(150, 40).in(card);
    auto* medal = putSprite(achievement.medal).at(kMedalPosition).in(card);
    if (achievement.completed) putSprite("t_achieve_completed.png").at(298, 366).in(card);
    return medal;
}

void addGoalAchievement(Node* page, int tasks) {
    const bool all = tasks == kAllTasks;
    auto* medal = addAchievement(
        page, 690,
        {"t_acv_word_1.png", "t_acv_word_3.png", all ? "t_achieve_1_completed.png" : "t_achieve_1_bg.png", all});
    // The completed medal gets no dots; a partly filled one gets a dot for each goal reached.
    if (all) return;
    int index = 0;
    for (const Vec2 position : {Vec2{87, 45}, {132, 40}, {177, 44}}) {
        // The bit is tested with the index from 0, and the frame is named with the raised one, so
        // the first goal lights "t_achieve_1_dot1.png".
        if (tasks & taskBit(index++)) putSprite(format("t_achieve_1_dot%d.png", index)).at(position).in(medal);
    }
}

// Rounds beyond three count as three: 5 rounds show "t_achieve_2_3.png" with the completed mark,
// and 1 round shows "t_achieve_2_1.png" without it.
void addPlaysAchievement(Node* page, float x, int rounds) {
    const int shown = std::clamp(rounds, 0, kRoundsForMedal);
    addAchievement(
        page, x,
        {"t_acv_word_2.png", "t_acv_word_4.png", format("t_achieve_%d_%d.png", 2, shown), shown == kRoundsForMedal});
}

}  // namespace

// A first play pays in full. A replay takes the factor at the index of the rounds already played,
// or the last one when the list is too short: with 100 coins and the factors 1, 0.5 and 0.25, one
// round gives 50 and seven rounds give 25. An empty list leaves the coins whole.
int StagePanel::coinsOnOffer(const Json& stage) {
    const int coins = stage["award"]["total"]["coins"].asInt();
    const int rounds = stage["me"]["rounds"].asInt();
    const auto factors = stage["award"]["question"]["reduce"].elements();
    if (rounds <= 0 || factors.empty()) return coins;
    return clampToInt(
        coins * (rounds < std::ssize(factors) ? factors[static_cast<size_t>(rounds)] : factors.back()).asDouble());
}

void StagePanel::willEnter() {
    const Json& stage = Player::me()->getStage(stageId());
    if (stage.isNull()) return finish();

    setBackground(kDimmed);
    box_ = addStageDialogBox(root);
    addOverview(stage);
    if (stage.has("task")) {
        addTabButton("tab1", "tab2");
        addTabButton("tab2", "tab1");
        addGoalPage(box_, stage, 382);
        // switchTo looks up both pages and both buttons without a null test, so it must wait until
        // the four have been added.
        switchTo("tab1");
    }
    if (stage["me"]["unlock_info"]["type"] == "friend")
        putSprite("t_friend_unlock.png").at(409, middleY() - 322).in(box_);

    putButton("g_close", [this] { close(); }).at(1638, middleY() + 365).named("close").in(box_);
    putTextButton("开始闯关", "bm", [this] { start(); })
        .at(kMiddleX, middleY() - 430)
        .named("start")
        .running(AZoom::create(1.1f, 0.9f))
        .in(box_);
    // Asked for as soon as the dialog stands, so buffering can begin before the pupil presses
    // start.
    preloadStageVideo(stageId());
}

// Both buttons stand in the same spot and each shows with its own page, so a press there leads to
// the other page.
void StagePanel::addTabButton(const std::string& tab, const std::string& leadsTo) {
    putButton("t_" + tab, [this, leadsTo] { switchTo(leadsTo); })
        .at(258, middleY() + 215)
        .named("btn_" + tab)
        .z(-1)
        .in(box_)
        ->setFocuable(false);
}

void StagePanel::addOverview(const Json& stage) {
    auto* page = putGroup().named("tab1").in(box_);
    putNineSlice("t_ibg_s9.png", 1100, 515).at(kMiddleX, middleY() - 100).in(page);
    addTitle(page, stage);
    addRewards(page, stage);

    putSprite("t_st_line.png").at(680, middleY() + 105).in(page);
    putSprite("t_st_line.png").at(1240, middleY() + 105).scaled(-1, 1).in(page);
    putSprite("t_st_word.png").at(kMiddleX, middleY() + 105).in(page);
    if (stage.has("task")) addGoalAchievement(page, stage["me"]["tasks"].asInt());
    // Without goals there is no card at 690, and this one moves to the middle.
    addPlaysAchievement(page, stage.has("task") ? 1230 : kMiddleX, stage["me"]["rounds"].asInt());
}

void StagePanel::switchTo(const std::string& tab) {
    for (const std::string each : {"tab1", "tab2"}) {
        box_->child(each)->setVisible(each == tab);
        box_->child("btn_" + each)->setVisible(each == tab);
    }
}

void StagePanel::close() {
    trackEvent("cr_stage_close",
               {{"id", stageId()}, {"stage_name", Player::me()->getStage(stageId())["name"].asString()}});
    finish();
}

// Calls finish() directly and not close(), so starting a stage logs no close event.
void StagePanel::start() {
    finish();
    startStage(stageId(), intent, false);
}

}  // namespace qm
