#include "exercise/video/ExplainVideoScene.h"

#include "exercise/video/VideoPanel.h"
#include "exercise/video/VideoScreen.h"
#include "services/screen/ScreenKit.h"

namespace qm {

// Holds the art of the screen below, so that going back does not load it again.
void ExplainVideoScene::willLoad() {
    const Json& from = intent["from"];
    if (from == "train" || from == "mistake") addDependSheet("mistake");
    if (from == "train") addDependSheet("train");
    if (from == "homework") addDependSheet("homework");
}

void ExplainVideoScene::willEnter() {
    const std::string url = intent["explain_video"].asString();
    logPageView("/Quillmoor/explain_video.shtml?url=" + url);

    const auto panel =
        VideoPanel::create(url, false, intent["explain_video_s"].asString(), false, VideoPanel::MODE_CENTER);
    panel->titleLabel->setString("题解");
    panel->setSpeedSetVisible(false);
    panel->start();
    root->addChild(panel);
    addVideoFrame(this);
}

}  // namespace qm
