// The chapter list, the stage map and their dialogs.

#include "data/player/Player.h"
#include "navigation/stages/CategoryScene.h"
#include "navigation/stages/StageScene.h"
#include "tests/support/Road.h"

namespace qm::test {
namespace {

class NavigationJourney : public Road {};

TEST_F(NavigationJourney, Look) {
    startSignedIn();
    openProduct("小学数学");
    awaitScene<CategoryScene>();
    pupil.wait(1.5f).picture("stages-chapters");
    openChapter("认识分数");
    pupil.wait(2).picture("stages-map");
    openStage(1101);
    pupil.wait(1.5f).picture("stages-dialog");
    pupil.tap("btn_tab1").wait(0.2f).picture("stages-goals");
    pupil.back();
    openStage(1108);
    pupil.wait(1.5f).picture("stages-unlock");
    pupil.back().picture("stages-map-far");
}

}  // namespace
}  // namespace qm::test
