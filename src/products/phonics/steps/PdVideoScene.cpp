/*
 * Plays the stage's video and reports the round once the pupil has come close enough to its end.
 * Progress callbacks store the position in the instance data and, near the end, call
 * completeViewing, which shows a banner, reports the round and schedules the scene's finish.
 * willExit turns the stored position into the figures of the usage event.
 */
#include "products/phonics/steps/PdVideoScene.h"

#include "base/JsonTools.h"
#include "exercise/video/VideoPanel.h"
#include "exercise/video/VideoScreen.h"
#include "rewards/award/AwardComeInPanel.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// The video counts as watched this long before its end, and plays on for as long.
constexpr float kClosingSeconds = 3;

}  // namespace

void PdVideoScene::willEnter() {
    logPageView(format("/Quillmoor/pd_look.shtml?id=%d&stage_id=%d", categoryId(), stageId()));
    trackStepIn("pd_video");
    beginRound();

    const auto video =
        VideoPanel::create(cachedStage()["video_url"].asString(), false, "", false, VideoPanel::MODE_CENTER);
    if (video) {
        video->setSpeedSetVisible(false);
        video->onProgress = [this, length = cachedStage()["video_time"].asDouble()](int position, int duration) {
            // Once the round is finished, later callbacks neither store progress nor complete the
            // viewing a second time.
            if (isRoundFinished()) return;
            noteProgress(position, duration);
            // position is in milliseconds and length in seconds: with a length of 60, the viewing
            // is complete from 57000 on.
            if (position / 1000 >= length - kClosingSeconds) completeViewing();
        };
        put(video).named("video").in(root)->start();
    }
    addVideoFrame(this);
}

void PdVideoScene::willExit() {
    const int watched = instanceData["videotime"].asInt();
    const double duration = instanceData["duration"].asInt();
    // 30000 of 120000 ms gives 25; without a duration the position itself is passed on, as there
    // is nothing to divide by.
    const double rate = duration > 0 ? watched * 100.0 / duration : watched;
    trackStepOut("pd_video_out",
                 {{"speedup", skippedPercent(watched, secondsSinceIn(this))}, {"video_rate", clampToInt(rate)}});
}

void PdVideoScene::noteProgress(int position, int duration) {
    // A position of 0 or less would overwrite the progress made, so it is skipped.
    if (position <= 0) return;
    setInstanceData("videotime", position);
    if (!instanceData.has("duration")) setInstanceData("duration", duration);
}

void PdVideoScene::completeViewing() {
    auto* banner = put(AwardComeInPanel::create(putSprite("pd_medal_out.png").node(), "看完视频"))
                       .at(kScreenWidth + 300, screenHeight() - 200)
                       .in(root);
    if (Node* medal = banner->child("award")) medal->setY(medal->y() + 40);
    banner->comeIn();
    reportRound(true);
    root->scheduleOnce("finish", kClosingSeconds, [this] { finish(); });
}

}  // namespace qm
