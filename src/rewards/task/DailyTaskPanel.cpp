/*
 * Shows today's task and leads the player through its three states: go and do it, share it, carry
 * on studying. The panel is built from the player's task record and doesn't update its parts in
 * place; after a change of task or a check-in it replaces itself with a fresh copy. A check-in
 * runs from the main button through the share and its "share_callback" message to a sync, then to
 * the new panel, which plays the waiting "task_change". The menu's numbers stay locked along that
 * path until the award, a failure or the panel's exit releases them.
 */
#include "rewards/task/DailyTaskPanel.h"

#include "rewards/task/CheckInShow.h"
#include "rewards/task/DailyShare.h"
#include "rewards/task/DailyTask.h"
#include "routes/Routes.h"
#include "services/screen/ScreenKit.h"
#include "ui/buttons/VBubbleButton.h"

namespace qm {
namespace {

constexpr float kLeftX = 403;
constexpr float kRightX = 1215;
constexpr float kTickScale = 0.8f;  // of the task row's tick
constexpr const char* kNoStages = "这一章还没有关卡";

struct Theme {
    const char* code;
    const char* art;
    float x;
};

constexpr Theme kThemes[] = {{"lite", "lite", 965}, {"cart", "cartoon", 1215}, {"hero", "hero", 1465}};

// The builders read the player's current record through this and keep no copy, so a panel opened
// after a sync shows the new state.
const Json& record() {
    return Player::me()->getTask();
}

void addCounter(Node* frame, const char* name, const std::string& text, float y) {
    auto* plate = putSprite("ts_num_bg.png").at(kLeftX, y).in(frame);
    if (plate) putBitmapText("ts_dayfont", text, 2).at(plate->center() - Vec2{0, 4}).named(name).in(plate);
}

void throb(Node* node, float wait) {
    if (node) node->runAction(sequence(delay(wait), scaleTo(0.2f, 1.5f), scaleTo(0.2f, 1)));
}

// The entrance and a pending change may both grow the same tick when the panel opens. Stopping the
// earlier run keeps two scale actions from working on it at once.
void growTick(Node* tick, float wait) {
    if (!tick) return;
    tick->stopAllActions();
    tick->setScale(0);
    tick->runAction(sequence(delay(wait), ease(Ease::BounceOut, scaleTo(0.6f, kTickScale))));
}

void openStageMap(const Json& task, bool withTarget) {
    auto* director = VDirector::getInstance();
    // Screens above "navigation" are dropped first, so that the chapter and stage scenes don't
    // pile up on whatever the player came through.
    if (auto* navigation = director->getSceneByName("navigation")) director->popSceneTo(navigation);
    Player::me()->getProductCates(task["product_id"].asInt());

    const auto chapters = routes::categoryScene();
    chapters->intent = {{"product_id", task["product_id"]}, {"target_category_id", task["category_id"]}};
    const auto map = routes::stageScene();
    map->intent = {{"category_id", task["category_id"]}, {"disable_reload", 1}};
    // Only "go and do it" points the map at the task's stage; carrying on with study opens the
    // same map without a target.
    if (withTarget) {
        map->setIntent("target_stage_id", task["stage_id"]);
        map->setIntent("from", "task");
    }
    director->startMultiScene({chapters, map});
}

}  // namespace

void DailyTaskPanel::willLoad() {
    trackEvent("dailytask", {{"from", intent["from"].asString("unknow")}});
    addDependSheet("daily_task");
    // The record is read first only when the opener asked for it. Clearing "loaddata" below keeps
    // a later load of this panel from asking again.
    if (!isReturning() && intent["loaddata"].asInt() > 0) {
        setLoading(LoadingPanel::create(true, true, true));
        preloadBeforeEnter(this, {{"type", "task"}}, true);
    }
    setIntent("loaddata", 0);
}

void DailyTaskPanel::willEnter() {
    logPageView(format("/Quillmoor/dailytask.shtml?status=%d", record()["status"].asInt()));
    const auto frame = TitleBox::create(false, false, false);
    addDialog(this, frame);
    frame->setTitle("boxt_icon_task.png", "今日目标");
    frame->closeCallback = [this] { leave(); };
    keyPress = [this](int key) {
        if (key == KEY_BACK) leave();
        return key == KEY_BACK;
    };
    // The builders add their nodes to this frame, so it must be set before any of them runs.
    frame_ = frame;

    addStreak();
    addCheckInProgress();
    addEnvelope();
    addTaskRow();
    addThemes();
    addReward();
    addMainButton();
    VMessage::getInstance()->addListener(
        "share_callback", [this](const Json& result) { return onShareResult(result); }, this);

    // The flag is used up here, so entering again later counts as an ordinary opening. A refreshed
    // panel skips the entrance and starts its change at once, while an ordinary one gives the
    // entrance 0.4 seconds. Both animations look nodes up by name and so come after the builders.
    const bool refreshed = intent["refresh"].asInt() > 0;
    setIntent("refresh", 0);
    if (!refreshed) playEntrance();
    // Only the panel's own actions open it refreshed; its check-in held the menu's numbers back for the gem.
    playPendingChange(refreshed ? 0 : 0.4f, refreshed);
}

// Also covers a player who closes the panel before the gem lands: the award's action goes with the
// panel, and this releases the menu instead.
void DailyTaskPanel::willExit() {
    // The panel that takes over goes on holding the menu's numbers until its award.
    if (!reopening_) VEventDispatcher::getInstance()->dispatchEvent("menu_unlock_change", "");
}

void DailyTaskPanel::addStreak() {
    putNineSlice("g_box_s9.png", 520, 835).at(kLeftX, middleY() - 38).in(frame_);
    putSprite("ts_brand.png").at(148, middleY() + 257).in(frame_);
    putSprite("ts_word_days.png").at(kLeftX, middleY() + 297).in(frame_);
    addCounter(frame_, "days", format("%d天", Player::me()->getProfile()["days"].asInt()), middleY() + 194);
    putSprite("ts_word_times.png").at(kLeftX, middleY() + 67).in(frame_);
    addCounter(frame_, "times", format("%d题", record()["times"].asInt()), middleY() - 34);
}

void DailyTaskPanel::addCheckInProgress() {
    const int target = record()["target_shares"].asInt();
    putLabel(format("累计%d天打卡到微信可获得额外红包", target), 28).at(kLeftX, middleY() - 238).in(frame_);
    if (auto* plate = putSprite("ts_pg_title_bg.png").at(kLeftX, middleY() - 175).in(frame_)) {
        putBitmapText("ts_progfont", std::to_string(record()["last_shares"].asInt()))
            .anchored(anchor::kRight)
            .at(plate->center() - Vec2{4, 0})
            .named("check_ins")
            .in(plate);
        putBitmapText("ts_progfont", format("/%d", target)).anchored(anchor::kLeft).centeredIn(plate);
    }
    auto* track = putSprite("ts_prog_bg.png").at(kLeftX, middleY() - 200).in(frame_);
    if (auto* bar = put(ProgressTimer::createBar("ts_prog_bar.png")).named("progress").centeredIn(track)) {
        // Whole percents only: 2 of 7 is 28.57 and shows as 28. The check-in show takes this value
        // as the end of its growth.
        bar->setPercentage(std::trunc(checkInPercent(record())));
    }
}

// Both forms are named "hongbao" on the frame, because the check-in show finds the envelope by
// that name. The open one sits in a group, so the show can hide and scale the group while the
// button inside keeps its own state.
void DailyTaskPanel::addEnvelope() {
    const Vec2 position{kLeftX, middleY() - 335};
    if (record()["pockets"].asInt() <= 0) {
        putShutEnvelope().at(position).named("hongbao").in(frame_);
        return;
    }
    auto* holder = putGroup().at(position).scaled(0.8f).named("hongbao").in(frame_);
    put(VBubbleButton::create("m_bubble.png", "m_hongbao_normal.png", "m_hongbao_pressed.png", "m_dot.png"))
        .with([](VBubbleButton& button) { button.clickCallback = openTaskEnvelope; })
        .named("hongbao")
        .in(holder);
}

void DailyTaskPanel::addTaskRow() {
    const float y = middleY() + 280;
    const Json& task = record()["task"];
    const bool isStage = task["type"] == "stage";
    putNineSlice("g_row_s9.png", 992, 110).at(kRightX, y).in(frame_);
    if (isStage) putLabel(task["course_name"].asString(), 42).anchored(anchor::kLeft).at(814, y).in(frame_);
    const std::string goal = isStage ? UTF8Utils::ellipsis(task["name"].view(), 16) : task["desc"].asString();
    putLabel(goal, 42).anchored(anchor::kRight).at(1580, y).named("goal").in(frame_);

    // Before the task is done there is no tick, and the row offers a change of task in its place.
    // growTick() accepts the null that a lookup then gives.
    if (statusOf(record()) > DailyTaskStatus::ToDo) {
        // Smaller than elsewhere, so that it keeps clear of the name, which ends 40 units to its left.
        putSprite("g_gou.png").at(1620, y).scaled(kTickScale).named("tick").in(frame_);
    } else {
        putButton("ts_change", [this] { changeTask(); }).sized(120, 120).at(1615, y).in(frame_);
    }
}

void DailyTaskPanel::addThemes() {
    putSprite("ts_line.png").at(kRightX, middleY() + 175).in(frame_);
    putLabel("我的分享主题", 34).at(kRightX, middleY() + 175).in(frame_);
    for (const Theme& theme : kThemes) {
        const std::string face = format("ts_s_%s_normal.png", theme.art);
        // Capturing the theme by reference is sound because kThemes lasts as long as the program,
        // well beyond this loop.
        putButton(face, face, format("ts_s_%s_selected.png", theme.art), [this, &theme] { selectTheme(theme.code); })
            .at(theme.x, middleY() + 5)
            .named(theme.code)
            .in(frame_);
    }
    putSprite("ts_selected.png").named("marker").in(frame_);
    // Runs after the loop and the marker, since it looks up every theme button by its code and
    // moves the marker.
    selectTheme(Player::me()->getProcessString(kShareThemeKey));
}

// A code not in the table falls back to the first theme, and that choice is stored. So "hero" puts
// the marker at 1465 + 85 = 1550, and an unknown code puts it at 1050 and saves "lite". The chosen
// button is disabled, which leaves only a different theme to tap.
void DailyTaskPanel::selectTheme(const std::string& code) {
    const Theme* chosen = std::ranges::find(kThemes, code, &Theme::code);
    if (chosen == std::end(kThemes)) chosen = kThemes;
    for (const Theme& theme : kThemes) frame_->child<VButton>(theme.code)->setEnabled(&theme != chosen);
    if (auto* marker = frame_->child("marker")) marker->setPosition(chosen->x + 85, middleY() + 105);
    Player::me()->setProcessString(kShareThemeKey, chosen->code);
}

void DailyTaskPanel::addReward() {
    const float y = middleY() - 190;
    putLabel("完成打卡可获得", 34).at(1120, y).in(frame_);
    // The check-in show starts its flying gem from this node's position and drops the node named
    // "stamp" below.
    putSprite("g_gem.png").at(1285, y).scaled(0.6f).named("reward_gem").in(frame_);
    putBitmapText("ts_gemfont", format("+%d", record()["task"]["gems"].asInt())).at(1350, y).scaled(0.7f).in(frame_);
    const bool checkedIn = statusOf(record()) == DailyTaskStatus::CheckedIn;
    putSprite(checkedIn ? "ts_completed.png" : "ts_uncompleted.png")
        .at(1571, middleY() - 180)
        .named("stamp")
        .in(frame_);
    putLabel(format("已有%d人获得该奖励", record()["award_peoples"].asInt()), 28)
        .at(kRightX, middleY() - 390)
        .in(frame_);
}

void DailyTaskPanel::addMainButton() {
    const auto add = [this](const char* caption, const char* skin, OnClick onClick) {
        putTextButton(caption, skin, std::move(onClick)).at(kRightX, middleY() - 308).in(frame_);
    };
    // statusOf() casts the number unchecked, so the default covers both a task still to do and a
    // status outside the enum.
    switch (statusOf(record())) {
        case DailyTaskStatus::CheckedIn: return add("继续学习", "gm", [this] { continueStudy(); });
        case DailyTaskStatus::Done: return add("打卡到微信", "bm", [] { shareCheckIn(record()); });
        default: return add("去完成", "bm", [this] { redirectToStage(true); });
    }
}

void DailyTaskPanel::playEntrance() {
    popIn(frame_);
    growTick(frame_->child("tick"), 0.4f);
    throb(frame_->find("days"), 0.4f);
    throb(frame_->find("times"), 0.6f);
}

// Plays what changed since the record was last shown, if a "task_change" message is waiting. The
// state now decides the show: a finished task grows its tick, a check-in gets the full
// celebration. The message supplies only the earlier record, from which the progress starts.
void DailyTaskPanel::playPendingChange(float wait, bool menuHoldsGems) {
    // Several changes may have waited; there is one reward, so only the last is shown.
    Json before;
    const auto take = [&before](const Json& change) {
        before = change["from_data"];
        return true;
    };
    if (!VMessage::getInstance()->addListenerOnce("task_change", take)) return;

    if (statusOf(record()) == DailyTaskStatus::Done) growTick(frame_->child("tick"), wait);
    if (statusOf(record()) == DailyTaskStatus::CheckedIn) playCheckInShow(this, frame_, before, wait, menuHoldsGems);
}

void DailyTaskPanel::changeTask() {
    actBehindOverlay(this, {{"type", "change_task"}}, [this](const Json&) { reopen(); },
                     {.overlay = ConnectionPanel::create(false, "")});
}

// Results with another tag are left to other listeners by returning false. A successful share
// checks in only from Done, so sharing again after the check-in does nothing more. A failure
// without extra text passes silently.
bool DailyTaskPanel::onShareResult(const Json& result) {
    if (result["tag"] != "task") return false;
    if (result["errCode"].asInt() == 0) {
        if (statusOf(record()) == DailyTaskStatus::Done) checkIn();
    } else if (!result["extra"].view().empty()) {
        toastError(result["extra"].asString());
    }
    return true;
}

void DailyTaskPanel::checkIn() {
    Player::me()->addLog("share_task", Json{{"time", Client::serverTime()}});
    // Locks the menu before the sync can change the gems, so that the number doesn't jump ahead of
    // the animation. A failure unlocks it here; a success leaves it locked for the reopened panel.
    VEventDispatcher::getInstance()->dispatchEvent("menu_lock_change", "");
    const auto onFailure = [](const std::string& message, const Json&) {
        toastError(message);
        VEventDispatcher::getInstance()->dispatchEvent("menu_unlock_change", "");
    };
    syncBehindOverlay(this, "share_task", [this] { reopen(); },
                      {.overlay = ConnectionPanel::create(true, ""), .onFailure = onFailure});
}

void DailyTaskPanel::reopen() {
    // Set before the replacement opens, because willExit() reads it to decide whether to release
    // the menu. Handing on "from" lets the new panel still leave the right way.
    reopening_ = true;
    openPanel<DailyTaskPanel>({{"refresh", 1}, {"from", intent["from"]}}, START_REPLACE);
}

// A player who came from an exercise goes on to the stage map; others simply close the panel.
void DailyTaskPanel::leave() {
    intent["from"] == "exercise" ? continueStudy() : finish();
}

void DailyTaskPanel::continueStudy() {
    redirectToStage(false);
}

void DailyTaskPanel::redirectToStage(bool withTarget) {
    if (record().isNull()) return;
    // Builds a new overlay for each call, as the two reads below follow one another and each needs
    // its own.
    const auto waiting = [] { return Waiting{.overlay = ConnectionPanel::create(true, "")}; };
    // A copy, because the callbacks run after two reads, by which time the player's record may
    // have been replaced.
    const Json task = record()["task"];
    const auto go = [this, task, withTarget] {
        // A map without stages would have nothing to show and nowhere to stand.
        if (Player::me()->getCateStages(task["category_id"].asInt()).empty()) return toastError(kNoStages);
        finish();
        openStageMap(task, withTarget);
    };
    const auto readStages = [=, this] {
        preloadBehindOverlay(this, {{"type", "stages"}, {"category_id", task["category_id"].asInt()}}, go, waiting());
    };
    // The steps run in the reverse of their order above: the product's chapters are read first,
    // then the chapter's stages, and only then does `go` close the panel and open the map. With no
    // stages the panel stays open and a toast explains why.
    preloadBehindOverlay(this, {{"type", "product_cates"}, {"product_id", task["product_id"].asInt()}}, readStages,
                         waiting());
}

}  // namespace qm
