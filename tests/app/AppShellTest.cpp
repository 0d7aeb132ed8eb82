/*
 * Launches the whole app through the shared fixture and checks the window size it picks, the scene
 * stack after a style reload, and what a return from the background does.
 */
#include "data/Client.h"
#include "engine/io/UserDefaults.h"
#include "engine/scene/Stage.h"
#include "framework/VEventDispatcher.h"
#include "tests/support/Journey.h"

namespace qm::test {
namespace {

using Shell = Journey;

TEST_F(Shell, DesignHeightFollowsTheDeviceDownToSixteenByNine) {
    // The width stays 1920. A 2048x1536 frame gives 1920 * 1536 / 2048 = 1440; 2160x1080 would
    // give 960, so the height stops at 1080.
    for (const auto& [frame, height] : {std::pair{Size{2048, 1536}, 1440}, {Size{2160, 1080}, 1080}}) {
        Stage::getInstance()->setFrameSize(frame);
        launch();
        EXPECT_EQ(windowSize(), Size(1920, height));
        quit();
    }
    EXPECT_EQ(host.tracked("app_start").size(), 2);
}

TEST_F(Shell, ReloadingTheStyleLeavesOneFreshStartScene) {
    launch();
    auto* director = VDirector::getInstance();
    director->startScene(makeRef<VScene>());
    director->startPanel(makeRef<VPanel>());
    VEventDispatcher::getInstance()->dispatchEvent("reload_style");
    EXPECT_EQ(director->getStackSize(), 1);
    EXPECT_EQ(director->getCurrentScene()->intent["reload"], 1);
}

TEST_F(Shell, OnlyALongAbsenceRunsTheStartRoutineAgain) {
    launch();
    auto* defaults = UserDefaults::getInstance();
    // The limit is eight hours, 28800 seconds, in either direction: a stored time that far ahead,
    // as after the clock was set back, runs the routine too.
    for (const auto& [secondsAgo, runs] : {std::pair{28799, false}, {28800, true}, {-28799, false}, {-28800, true}}) {
        app->didEnterBackground();
        EXPECT_FALSE(Stage::getInstance()->isDrawing());
        defaults->setInt("_last_start_sync_time_", Client::localTime() - secondsAgo);
        app->willEnterForeground();
        EXPECT_TRUE(Stage::getInstance()->isDrawing());
        // The routine stamps the current time, which shows that it ran.
        EXPECT_EQ(defaults->getInt64("_last_start_sync_time_") == Client::localTime(), runs) << secondsAgo;
    }
    EXPECT_EQ(host.tracked("app_pause").size(), 4);
    EXPECT_EQ(host.tracked("app_resume").size(), 4);
}

}  // namespace
}  // namespace qm::test
