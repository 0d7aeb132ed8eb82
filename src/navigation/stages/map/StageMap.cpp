/*
 * Puts a stage map on a screen's root and handles what the pupil does there. willEnter builds the
 * map from the cached stages, sets changed items back to their old look, opens the stage that the
 * intent asks for, and then starts the queue that replays the changes. A tap goes through
 * openStage, which ends in a notice or a panel. Panels hold the queue through willCover and
 * release it through willDiscover. View, items and queue are looked up by name at each use,
 * because reloadContent replaces the map.
 */
#include "navigation/stages/map/StageMap.h"

#include "framework/AnimateQueue.h"
#include "navigation/stages/StageStart.h"
#include "navigation/stages/dialogs/StagePanel.h"
#include "navigation/stages/dialogs/UnlockPanel.h"
#include "navigation/stages/map/StageItem.h"
#include "navigation/stages/map/StageMapView.h"
#include "navigation/stages/map/StagePathTable.h"
#include "navigation/stages/map/StageShares.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr StageMapView::Options kSceneView{.runOut = 300, .sectionBands = true};
constexpr StageMapView::Options kFragmentView{.runOut = 200, .margin = 100};
constexpr float kUnlockSeconds = 1.3f;

struct Move {
    int from = 0;
    int to = 0;
};

// The avatar's move that waits to be replayed in this chapter, if any.
Move pendingMove(int categoryId) {
    Move move;
    // The listener returns false, so the message stays for playMove to consume later. If several
    // concern this chapter, the last one handed over wins.
    VMessage::getInstance()->addListenerOnce("cate_move", [&](const Json& payload) {
        if (payload["category_id"] == categoryId) move = {payload["from_stage"].asInt(), payload["to_stage"].asInt()};
        return false;
    });
    return move;
}

// The picture is no child of the map, so that it floats above the horizon; it follows its anchor there.
Node* addAvatarPicture(Node* root, Node* anchorOnMap) {
    auto* picture = putGroup({80, 80}).anchored(anchor::kCenter).named("avatar_bg").z(10).in(root);
    picture->setGlobalZ(100);
    putRemoteImage(Player::me()->getProfile()["avatar"].asString(), {72, 72}, "anony.png").centeredIn(picture);
    putSprite("s_avatar_box.png").at(40, 32).in(picture);

    // The anchor is held by a bare pointer, which is why reloadContent removes this picture
    // together with the map that owns the anchor.
    const auto follow = [picture, anchorOnMap] { picture->setPosition(anchorOnMap->toWorld({})); };
    follow();
    picture->schedule("avatar_mirror", 0, follow);
    return picture;
}

}  // namespace

void StageMap::addBackdrop(VSceneBase* screen) {
    addGround(screen->root, 2100, 0);
    putSprite("g_bg_top_sky.png")
        .anchored(anchor::kTop)
        .with([](Sprite& sky) { sky.setScaleX(3000 / sky.width()); })
        .at(kMiddleX, screenHeight() + 4)
        .z(2)
        .in(screen->root);
    putSprite("g_bg_top.png").anchored(anchor::kTop).at(kMiddleX, screenHeight() - 131).z(2).in(screen->root);
}

int StageMap::categoryId() const {
    return screen_->intent["category_id"].asInt();
}

// A fragment keeps this value in its host's instance data. The category in the key, as in
// stage_7_last_visit_stage, stops two chapters under one host from overwriting each other.
std::string StageMap::lastVisitKey() const {
    return kind_ == Kind::WholeScene ? "last_visit_stage" : format("stage_%d_last_visit_stage", categoryId());
}

StageMapView* StageMap::view() const {
    return screen_->root ? screen_->root->child<StageMapView>("scroll") : nullptr;
}

AnimateQueue* StageMap::queue() const {
    return screen_->root ? screen_->root->child<AnimateQueue>("queue") : nullptr;
}

StageItem* StageMap::itemOf(int stageId) const {
    return view() ? view()->itemOf(stageId) : nullptr;
}

void StageMap::willEnter(VScene* scene) {
    scene_ = scene;
    reloadContent(true);
    listenForShareResults(screen_);
    showStateBeforeChanges();

    const Json& intent = screen_->intent;
    if (!screen_->isReturning() && intent.has("target_stage_id"))
        openStage(intent["target_stage_id"].asInt(), intent["auto_play"].asInt() > 0);
    // Comes last, because a panel opened just above may find no queue to hold yet.
    // initAnimateQueue checks the foreground itself and then starts with that hold.
    initAnimateQueue();
}

void StageMap::reloadContent(bool firstBuild) {
    if (!scene_ || !screen_->isActive()) return;
    Node* root = screen_->root;
    // The offset must be read before the old view is removed below.
    const bool keepOffset = view() != nullptr;
    const float keptOffset = keepOffset ? view()->getScrollLeft() : 0.0f;
    root->removeChildByName("avatar_bg");
    root->removeChildByName("scroll");

    const Json& stages = Player::me()->getCateStages(categoryId());
    auto* map = put(makeRef<StageMapView>(stages, kind_ == Kind::WholeScene ? kSceneView : kFragmentView))
                    .named("scroll")
                    .in(root);
    map->stageCallback = [this](int stageId) { openStage(stageId, false); };

    // The avatar starts where a waiting move began, else on the last visited stage, else on the
    // first unplayed one. A move from 12 to 13 gives current 12 and likelyNext 13.
    const Move move = pendingMove(categoryId());
    int current = move.from;
    if (current == 0) current = scene_->instanceData[lastVisitKey()].asInt();
    if (current == 0) current = StagePathTable::firstUnplayed(stages);
    const int likelyNext = move.to > 0 ? move.to : current;
    // This fallback comes after likelyNext is taken: with nothing left to play, the avatar stands
    // on the first stage but no video is preloaded.
    if (current == 0) current = stages[0]["id"].asInt();

    map->avatar()->setPosition(map->avatarPositionOn(current));
    map->jumpToHorizontal(keepOffset ? keptOffset : map->offsetFor(current));
    // The picture copies the anchor's place as soon as it is made, so the avatar is placed and the
    // map scrolled first.
    auto* picture = addAvatarPicture(root, map->avatar());
    auto* item = map->itemOf(current);
    picture->setVisible(item != nullptr);
    // With a move waiting, the avatar is about to leave this stage, so it gets no mark.
    if (item && move.to == 0) item->mark();

    if (!screen_->instanceData.has("played_animate")) {
        screen_->setInstanceData("played_animate", 1);
        map->comeIn(item ? item->place() : 1);
        picture->setScale(0);
        picture->runAction(after(0.4f, [picture] { bounceIn(picture); }));
    }
    if (firstBuild && kind_ == Kind::WholeScene && likelyNext != 0) preloadStageVideo(likelyNext);
}

void StageMap::openStage(int stageId, bool autoStart) {
    if (!scene_->isInForground()) return;
    const Json& stage = Player::me()->getStage(stageId);
    if (stage["valid"].asInt() <= 0) return toastSuccess(stage["vnotice"].asString("该关卡两周后开启"));

    const bool canOpen = stage["me"]["locked"].asInt() < 1;
    trackEvent("open_stage",
               {{"id", stageId}, {"stage_name", stage["name"].asString()}, {"can_open", canOpen ? 1 : 0}});
    if (canOpen) {
        openUnlockedStage(stageId, autoStart);
    } else if (exerciseTypeOf(stage) == ExerciseType::Hidden) {
        toastSuccess("此关卡需要四叶草解锁");
    } else {
        openTaggedPanel(screen_, "unlock", UnlockPanel::create(), {{"stage_id", stageId}});
    }
}

void StageMap::openUnlockedStage(int stageId, bool autoStart) {
    scene_->setInstanceData(lastVisitKey(), stageId);
    if (autoStart) return startStage(stageId, {}, true);

    Json intent{{"stage_id", stageId}};
    // Only the stage that the intent asked for inherits "from"; another one tapped later does not.
    if (screen_->intent.has("from") && screen_->intent["target_stage_id"] == stageId)
        intent.at("from") = screen_->intent["from"];
    openTaggedPanel(screen_, "stage", StagePanel::create(), intent);
}

void StageMap::willCover() {
    if (queue()) queue()->increaseTask();
}

void StageMap::willDiscover(const Json& data) {
    if (!queue()) return;
    const int stageId = data["unlock_stage_id"].asInt();
    // unlockStage takes its own hold before the one from willCover is released below. The count
    // goes 1, 2, 1, so the queue does not run on in between.
    if (openTag(screen_) == "unlock" && stageId != 0 && itemOf(stageId))
        unlockStage(stageId, data["unlock_stage_type"].asString());
    queue()->decreaseTask();
}

void StageMap::unlockStage(int stageId, const std::string& way) {
    // The map may be rebuilt at any moment, so nothing here holds on to a button or runs on one.
    const auto openDialog = [this, stageId] {
        openStage(stageId, false);
        queue()->decreaseTask();
    };
    const auto onUnlocked = [this, stageId, openDialog](const Json&) {
        if (auto* item = itemOf(stageId)) item->unlock(Player::me()->getStage(stageId)["me"]);
        screen_->root->runAction(after(kUnlockSeconds, openDialog));
    };
    const auto onRefused = [this](const std::string& message, const Json&) {
        toastError(message);
        queue()->decreaseTask();
    };
    // One release answers this hold: openDialog after success, onRefused after a refusal. A path
    // without it would leave the replay stuck.
    queue()->increaseTask();
    actBehindOverlay(screen_, {{"type", "unlock"}, {"stage_id", stageId}, {"unlock_type", way}}, onUnlocked,
                     {.onFailure = onRefused});
}

}  // namespace qm
