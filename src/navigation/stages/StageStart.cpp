/*
 * Opens a stage at its video or, if it has none, directly at its exercise, and can fetch the video
 * ahead of time.
 */
#include "navigation/stages/StageStart.h"

#include "engine/io/UserDefaults.h"
#include "exercise/stage/ExerciseScene.h"
#include "navigation/stages/KnowledgeScene.h"
#include "platform/PlatformUtils.h"
#include "platform/video/VVideoUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void startStage(int stageId, Json intent, bool autoPlay) {
    intent.at("stage_id") = stageId;
    // The exercise is opened without "auto_play", which is added for the video alone.
    if (Player::me()->getStage(stageId)["video"].view().empty()) return openScene<ExerciseScene>(intent);
    if (autoPlay) intent.at("auto_play") = 1;
    openScene<KnowledgeScene>(intent);
}

void preloadStageVideo(int stageId) {
    const Json& stage = Player::me()->getStage(stageId);
    // The saved slow speed counts only where the stage has a slow version; otherwise the normal
    // one is fetched.
    const bool slow =
        UserDefaults::getInstance()->getString("video_speed") == "slow" && !stage["video_s"].view().empty();
    const std::string url = stage[slow ? "video_s" : "video"].asString();
    if (url.empty() || (!slow && !Player::me()->getLocalStageVideo(stageId).empty())) return;
    if (PlatformUtils::isOnWifi() && Settings::getInstance()->isTrue("enable_preload_video_wifi"))
        VVideoUtils::preloadVideo(url);
}

}  // namespace qm
