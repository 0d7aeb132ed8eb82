#include "exercise/homework/HomeworkVideoScene.h"

#include "exercise/video/VideoPanel.h"
#include "exercise/video/VideoScreen.h"
#include "services/screen/ScreenKit.h"

namespace qm {

// Holds the art of the homework below, so that going back does not load it again.
void HomeworkVideoScene::willLoad() {
    addDependSheet("homework");
}

void HomeworkVideoScene::willEnter() {
    logPageView(format("/Quillmoor/homework_video.shtml?qid=%d", intent["question_id"].asInt()));
    auto* panel = put(VideoPanel::create(intent["video"].asString(), false, intent["video_s"].asString(), false,
                                         VideoPanel::MODE_CENTER))
                      .in(root);
    panel->setSpeedSetVisible(false);
    setVideoHeading(panel, intent["name"].asString(), intent["brief"]);
    askBeforeStreaming(panel, root);
    addVideoFrame(this);
}

}  // namespace qm
