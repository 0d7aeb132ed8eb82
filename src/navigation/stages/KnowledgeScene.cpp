/*
 * Plays a stage's video in a normal or a slow version, each either a stored file or a stream. A
 * guard in the player's beforeStart lets stored files and Wi-Fi playback through and otherwise
 * holds the start until the user agrees in a prompt. Progress reports swap the exercise button at
 * the end, save the viewing time and look for a task award. The instance data gathers progress and
 * action along the way, and willExit sends them as one tracking event.
 */
#include "navigation/stages/KnowledgeScene.h"

#include "base/JsonTools.h"
#include "data/files/FileServer.h"
#include "exercise/stage/ExerciseScene.h"
#include "exercise/video/VideoPanel.h"
#include "exercise/video/VideoScreen.h"
#include "platform/PlatformUtils.h"
#include "rewards/award/ExtraAwardComeInPanel.h"
#include "services/screen/ScreenKit.h"

namespace qm {

const Json& KnowledgeScene::stage() const {
    return Player::me()->getStage(stageId());
}

bool KnowledgeScene::playsStoredFile() const {
    // Any speed other than "normal" counts as slow.
    return player_->speedName == "normal" ? normalIsLocal_ : slowIsLocal_;
}

void KnowledgeScene::willEnter() {
    trackIn(this, "cr_video_in", {{"id", stageId()}, {"stage_name", stage()["name"].asString()}});
    logPageView(format("/Quillmoor/video.shtml?id=%d", stageId()));
    setInstanceData("prog", "none");

    const bool fromExercise = intent["from_exercise"].asInt() > 0;
    // Has to come first: the cached badge and the buttons below use player_ and the flags set in
    // there.
    addPlayer(fromExercise);
    addVideoFrame(this);
    putSprite("v_cached.png").at(123, videoMiddleY() + 463).named("cached").visible(playsStoredFile()).in(root);
    if (fromExercise) {
        player_->setSpeedSetVisible(false);
    } else {
        addExerciseButtons();
    }

    root->scheduleOnce("preload_exercise", 0.2f, [this] {
        Player::me()->preloadExercise(
            stageId(), [](bool, const std::string&) {}, this);
    });
    if (intent.has("auto_play")) root->scheduleOnce("auto_start", 0.02f, [this] { player_->start(); });
}

void KnowledgeScene::willExit() {
    if (!isLeaving()) return;
    const int seconds = secondsSinceIn(this);
    const int watched = instanceData["videotime"].asInt();
    const int duration = instanceData["duration"].asInt();
    // The rate is a percentage once a duration is known: 30000 of 120000 gives 25. With a duration
    // of 0 it is the raw position. The action stays "close" unless startExercise has set another.
    trackOut(this, "cr_video_out",
             {{"id", stageId()},
              {"stage_name", stage()["name"].asString()},
              {"time", seconds},
              {"prog", instanceData["prog"].asString()},
              {"video_rate", duration > 0 ? clampToInt(100.0 * watched / duration) : watched},
              {"speedup", skippedPercent(watched, seconds)},
              {"action", instanceData["action"].asString("close")}});
}

void KnowledgeScene::addPlayer(bool fromExercise) {
    const std::string slowUrl = stage()["video_s"].asString();
    const std::string normalFile = Player::me()->getLocalStageVideo(stageId());
    const std::string slowFile = slowUrl.empty() ? "" : FileServer::getInstance()->getFile(slowUrl);
    // The flags tell the player how to treat each source and later decide in playsStoredFile
    // whether the guard applies.
    normalIsLocal_ = !normalFile.empty();
    slowIsLocal_ = !slowFile.empty();

    player_ = put(VideoPanel::create(normalIsLocal_ ? normalFile : stage()["video"].asString(), normalIsLocal_,
                                     slowIsLocal_ ? slowFile : slowUrl, slowIsLocal_,
                                     fromExercise ? VideoPanel::MODE_CENTER : VideoPanel::MODE_PLAY_RIGHT))
                  .in(root);
    player_->setSlowRate(stage()["video_s_rate"].asFloat());
    setVideoHeading(player_, stage()["name"].asString(), stage()["brief"]);
    player_->onSpeedChanged = [this](const std::string&) { onSpeedChanged(); };
    player_->onProgress = [this](int position, int duration) { onProgress(position, duration); };
    guardPlayback();
}

void KnowledgeScene::addExerciseButtons() {
    const auto start = [this] { startExercise(); };
    // Both buttons do the same. This one shows until the video reaches its end, when onProgress
    // hides it and reveals the other.
    putButton("v_exercise", start).at(220, 75).named("exercise").in(player_->bottomBar);
    putButton("v_eexercise", start).at(1505, 75).named("end_exercise").hidden().in(player_->bottomBar);
    player_->setBottomVisible();
}

void KnowledgeScene::startExercise() {
    // Set before the scene is replaced, so that the exit event can report it.
    setInstanceData("action", "exercise");
    Json exerciseIntent{{"stage_id", stageId()}};
    if (intent.has("from")) exerciseIntent.SetMember("from", intent["from"].asString());
    openScene<ExerciseScene>(exerciseIntent, START_REPLACE);
}

void KnowledgeScene::onSpeedChanged() {
    // The badge may be gone, since permitPlayback removes it.
    if (auto* badge = root->child("cached")) badge->setVisible(playsStoredFile());
    // Leave to play one version from the pack is no leave to stream the other.
    if (!streamingAccepted_ && !playsStoredFile()) guardPlayback();
}

void KnowledgeScene::guardPlayback() {
    player_->beforeStart = [this](bool) { return mayStart(); };
}

bool KnowledgeScene::mayStart() {
    logPageView(format("/Quillmoor/video_play.shtml?id=%d", stageId()));

    const int category = stage()["category_id"].asInt();
    const int status = Player::me()->getDownloadInfo(category)["status"].asInt();
    // A pack marked finished or failed while the wanted version has no stored file is taken as
    // broken. The player's data is then asked to check the download again, and the prompt changes
    // its wording.
    const bool packIsBroken = !playsStoredFile() && (status == PACKAGE_FINISHED || status == PACKAGE_FAILED);
    if (packIsBroken) Player::me()->checkDownloadFinished(category);

    if (PlatformUtils::isOnWifi() || playsStoredFile()) {
        permitPlayback();
        return true;
    }
    askToStream(packIsBroken);
    // Refuses this start; the prompt's callback starts the player itself if the user agrees.
    return false;
}

// Lifts the guard, so further starts pass unasked until onSpeedChanged sets it again. A known
// duration means the video has already run, hence "playing" instead of "start".
void KnowledgeScene::permitPlayback() {
    setInstanceData("prog", instanceData.has("duration") ? "playing" : "start");
    root->removeChildByName("cached");
    player_->beforeStart = nullptr;
}

void KnowledgeScene::askToStream(bool packIsBroken) {
    const bool offline = PlatformUtils::isOffline();
    setInstanceData("prog", offline ? "nonetwork" : "nowifi");

    const char* message = kMobileDataWarning;
    if (packIsBroken) {
        message =
            offline
                ? "缓存内容已损坏，请重新缓存"
                : "缓存内容已损坏，无法离线使用。当前网络无Wi-Fi，继续播放可能会被运营商收取流量费用，确定继续播放吗？";
    }
    addStreamingPrompt(root, message, [this] {
        // Remembered for the rest of this scene, so a change of speed does not ask again.
        streamingAccepted_ = true;
        // Must precede start, or the guard would still be in place and ask once more.
        permitPlayback();
        player_->start();
    });
}

void KnowledgeScene::onProgress(int position, int duration) {
    if (position > 0) {
        // Position equal to duration marks the end: the player changes its mode and the end button
        // takes over.
        if (position == duration) {
            player_->setMode(VideoPanel::MODE_PLAY_LEFT);
            if (auto* button = player_->bottomBar->child("exercise")) button->setVisible(false);
            if (auto* button = player_->bottomBar->child("end_exercise")) button->setVisible(true);
        }
        setInstanceData("videotime", position);
        // Stored at the first report above 0 and then kept. Its presence is also what
        // permitPlayback reads as a sign of earlier playback.
        if (!instanceData.has("duration")) {
            setInstanceData("prog", "playing");
            setInstanceData("duration", duration);
        }
    }
    // Passes whole thousands: 95500 becomes 95.
    Player::me()->setVideoTime(stageId(), position / 1000);
    showTaskAward();
}

void KnowledgeScene::showTaskAward() {
    const std::string event = format("s%d-task1_award", stageId());
    if (const Json award = Player::me()->getEvent(event); !award.isNull()) {
        auto* banner = put(ExtraAwardComeInPanel::create(award["from"].asInt())).named("video_award").in(root);
        banner->setStatus(award["to"].asInt());
        // Progress reports keep coming, so an event left in place would bring up another banner
        // each time.
        Player::me()->removeEvent(event);
    }
    // The banner announces the achievement too.
    Player::me()->removeEvent(format("s%d-task_award", stageId()));
}

}  // namespace qm
