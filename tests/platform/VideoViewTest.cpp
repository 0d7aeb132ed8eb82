#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "engine/shell/Window.h"
#include "platform/host/HostCallbacks.h"
#include "platform/video/VVideoUtils.h"
#include "platform/video/VVideoView.h"
#include "tests/platform/PlatformTest.h"

namespace qm::test {
namespace {

using VideoViewTest = PlatformTest;
using testing::ElementsAre;
using enum VideoEvent;

TEST_F(VideoViewTest, PlaysThroughAndTakesItsPlayerWithIt) {
    auto view = VVideoView::create("a.mp4");
    std::vector<VideoEvent> events;
    view->addEventListener([&](VideoEvent event) { events.push_back(event); });
    view->setSpeed(0.75f);
    view->start();
    advance(4);
    EXPECT_TRUE(view->isPlaying());
    // Four seconds at speed 0.75 cover 3000 ms of the clip.
    EXPECT_NEAR(view->getCurrentPosition(), 3000, 50);
    view->seekTo(9900);
    advance(1);
    EXPECT_THAT(events, ElementsAre(Preparing, StartPending, Prepared, Playing, SeekStarted, SeekEnded, Completed));

    const int id = host.video.current()->id;
    view.reset();
    EXPECT_EQ(host.video.current(), nullptr);
    // An event may still arrive for a player whose view is gone, and must find no listener.
    host::onVideoEvent(id, 3);
    EXPECT_EQ(events.size(), 7U);
}

TEST_F(VideoViewTest, FailuresReachTheListenerWhichMayDropTheView) {
    auto view = VVideoView::create("a.mp4");
    EXPECT_EQ(view->getLastErrorMessage(), "");
    host.video.fail();
    EXPECT_EQ(view->getLastErrorMessage(), "视频播放异常，请稍后重试");

    std::vector<VideoEvent> events;
    view->addEventListener([&](VideoEvent event) {
        // Destroys the view in the midst of its own call. The callback still uses its captures
        // afterwards, so it has to outlive the view until it returns.
        view.reset();
        events.push_back(event);
    });
    host.answer(host::video::kCallAction, -2);
    view->prepare();
    EXPECT_THAT(events, ElementsAre(ActionFailed));
}

TEST_F(VideoViewTest, ThePlayerFollowsTheViewThroughTheLetterbox) {
    Window::getInstance()->capture();  // Opens the window, which sets a frame size of its own.
    Stage::getInstance()->setFrameSize({1920, 1080});
    auto* view = put(VVideoView::create("a.mp4")).sized(400, 200).at(300, 300).in(stage());
    Window::getInstance()->capture();
    // The host measures from the top left corner, the stage from the bottom: 300 - 200 = 100 and
    // 1080 - 300 - 100 = 680.
    EXPECT_THAT(host.video.current()->rect, ElementsAre(100, 680, 400, 200));

    host.forgetCalls();
    Window::getInstance()->capture();
    EXPECT_TRUE(host.calls(host::video::kCallAction).empty());

    view->setX(500);
    // The height halves the scale to 0.5, so the stage is 960 wide with bars of 120: left is 120 +
    // (500 - 200) * 0.5 = 270.
    Stage::getInstance()->setFrameSize({1200, 540});
    Window::getInstance()->capture();
    EXPECT_THAT(host.video.current()->rect, ElementsAre(270, 340, 200, 100));
}

TEST_F(VideoViewTest, PreloadingPreparesAHiddenPlayer) {
    VVideoUtils::preloadVideo("a.mp4");
    advance(0.1f);
    ASSERT_EQ(host.video.players().size(), 1U);
    EXPECT_TRUE(host.video.players()[0].hidden && host.video.players()[0].prepared);
}

}  // namespace
}  // namespace qm::test
