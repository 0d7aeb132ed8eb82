/*
 * Drives the desktop host's real video and audio playback on media that ffmpeg makes on the spot,
 * checking pixels on the screen as well as reported events and states. The fixture installs the
 * host, puts views on the stage and gathers their events in one shared list. The wait helpers run
 * the pupil's frames until a condition holds, and eventsUntil() also empties the list, so the next
 * list that a test compares starts where the last wait stopped. The shell must be able to find
 * ffmpeg, built with its lavfi inputs.
 */
#include <gmock/gmock.h>

#include <thread>

#include "demo/service/DemoService.h"
#include "engine/io/Files.h"
#include "engine/render/ColorLayer.h"
#include "engine/scene/Put.h"
#include "engine/shell/Window.h"
#include "engine/text/Label.h"
#include "hosts/desktop/BuildPaths.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/media/DesktopMedia.h"
#include "platform/video/VVideoView.h"
#include "platform/video/VideoBridge.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestPictures.h"

namespace qm::test {
namespace {

using enum VideoEvent;
using ::testing::ElementsAre;

// Encoding and decoding shift colours, so the patch gets this much slack, while the plain layers
// around it are compared with the default of looksLike().
constexpr int kVideoTolerance = 30;

class HostMediaJourney : public ScreenTest {
protected:
    HostMediaJourney() { Host::install(std::make_shared<DesktopHost>(DesktopHostOptions{dataPath()})); }
    ~HostMediaJourney() override {
        // The order matters: the shutdown runs while the desktop host is still installed, and only
        // then is the host taken away. The `events` list outlives both steps, so the views'
        // listeners can still write to it.
        shutDown();
        Host::install(nullptr);
    }

    // A nonzero exit of ffmpeg fails the test's expectation, but the path is returned all the
    // same. With -nostdin ffmpeg cannot ask whether to replace a file and refuses to, so `name`
    // must not exist yet.
    std::string encode(const std::string& name, const std::string& inputs) {
        EXPECT_EQ(std::system(("ffmpeg -nostdin -v error " + inputs + " '" + dataPath(name) + "'").c_str()), 0);
        return dataPath(name);
    }
    // A minute of colour bars, 4 to 3, with a tone. A patch in the middle turns blue half-way.
    std::string makeVideo() {
        // The box covers 120 to 200 across and 80 to 160 down, so its centre (160, 120) is that of
        // the 320 by 240 picture. The blue box is painted over the red one only from 30 s on.
        return encode("lesson.mp4",
                      "-f lavfi -i smptebars=s=320x240:r=5:d=60 -f lavfi -i sine=d=60:r=8000 -preset ultrafast -vf "
                      "\"drawbox=120:80:80:80:red:fill,drawbox=120:80:80:80:blue:fill:enable='gte(t,30)'\"");
    }

    VVideoView* addView(const std::string& url) {
        auto* view = put(VVideoView::create(url)).at(960, 540).sized(1600, 900).in(stage());
        // Buffering comes and goes with the speed of the machine, so its events are left out of
        // the lists that are compared exactly.
        view->addEventListener([this](VideoEvent event) {
            if (event != BufferingStarted && event != BufferingEnded) events.push_back(event);
        });
        return view;
    }

    // The players run by the real clock, so the frames do too.
    void playUntil(const std::function<bool()>& condition) {
        // A condition that already holds costs no sleep. Without the sleep the frames could run
        // ahead of the players and use up the pupil's patience.
        pupil.waitUntil([&] {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::duration<float>(Pupil::kFrame));
            return false;
        });
    }
    // Returns all that was gathered since the last call. An event that came during some other wait
    // still counts, because the list is emptied only here.
    std::vector<VideoEvent> eventsUntil(VideoEvent last) {
        playUntil([&] { return std::ranges::count(events, last) > 0; });
        return std::exchange(events, {});
    }
    void awaitPatch(Color color) {
        playUntil([&] { return static_cast<bool>(looksLike(pupil.colorAt({960, 540}), color, kVideoTolerance)); });
    }

    std::vector<VideoEvent> events;
};

TEST_F(HostMediaJourney, PlaysAVideoSeeksAndReportsItsEnd) {
    constexpr Color kBackdrop{255, 202, 70};
    put(ColorLayer::create(kBackdrop)).in(stage());
    VVideoView* view = addView(makeVideo());
    auto* controls = put(ColorLayer::create(kWhite, 1600, 120)).at(160, 90).in(stage());
    put(Label::create("控制条在视频之上", "Arial", 48)).at(controls->center()).tinted(kBlack).in(controls);
    EXPECT_TRUE(VVideoView::canSetSpeed());
    EXPECT_FALSE(view->isStart());

    view->start();
    // A start on a view that is not prepared is held back as StartPending until Prepared, and only
    // then does it play.
    EXPECT_THAT(eventsUntil(Playing), ElementsAre(Preparing, StartPending, Prepared, Playing));
    playUntil([&] { return view->getCurrentPosition() > 200; });
    // Positions and durations are in milliseconds, so the minute of video is 60,000.
    EXPECT_NEAR(view->getDuration(), 60'000, 300);
    awaitPatch(kRed);
    pupil.picture("host-video");
    // The view spans 160 to 1760 across, and the 4 to 3 picture, 900 high and so 1200 wide, fills
    // only 360 to 1560. So x = 100 is outside the view, x = 250 is in the black bar beside the
    // picture, and (600, 150) is on the controls above both.
    EXPECT_TRUE(looksLike(pupil.colorAt({100, 540}), kBackdrop));
    EXPECT_TRUE(looksLike(pupil.colorAt({250, 540}), kBlack));
    EXPECT_TRUE(looksLike(pupil.colorAt({600, 150}), kWhite));

    view->pauseVideo();
    view->seekTo(59'000);
    EXPECT_THAT(eventsUntil(SeekEnded), ElementsAre(Paused, SeekStarted, SeekEnded));
    // 59 s lies past the change at 30 s, so blue shows that the picture follows a seek even while
    // paused.
    awaitPatch(kBlue);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_NEAR(view->getCurrentPosition(), 59'000, 300);

    view->start();
    EXPECT_THAT(eventsUntil(Completed), ElementsAre(Playing, Completed));
    EXPECT_EQ(view->getCurrentPosition(), view->getDuration());

    // After its end the video starts from the beginning, which the red patch of the first half
    // proves.
    view->start();
    awaitPatch(kRed);
    EXPECT_TRUE(view->isPlaying());
    view->seekTo(view->getDuration());
    eventsUntil(Completed);

    view->start();
    Window::getInstance()->onBackgroundChanged(true);
    eventsUntil(Interrupted);
    EXPECT_FALSE(view->isPlaying());
}

TEST_F(HostMediaJourney, ReportsWhatCannotBePlayedAndTriesAgain) {
    files::writeAtomically(dataPath("lesson.mp4"), "<html>502</html>");
    VVideoView* view = nullptr;
    for (const std::string& url :
         {std::string("av://lavfi:sine"), std::string("http://127.0.0.1:1/a.mp4"), dataPath("lesson.mp4")}) {
        // Each url gets a view of its own, and eventsUntil() has emptied the list, so the Error of
        // one url cannot satisfy the wait for the next.
        view = addView(url);
        view->start();
        eventsUntil(Error);
        EXPECT_NE(view->getLastErrorMessage(), "") << url;
        EXPECT_FALSE(view->isPlaying());
    }

    // The bad file has to go before ffmpeg will write a good one in its place. The last view is
    // then started again, and success must set its error back to 0.
    files::remove(dataPath("lesson.mp4"));
    makeVideo();
    view->start();
    eventsUntil(Playing);
    EXPECT_EQ(view->getLastError(), 0);
}

TEST_F(HostMediaJourney, KeepsFewPreloadsAndHandsThemToTheirViews) {
    demo::DemoService service({temporary.path("service"), buildPaths::demoContent(), buildPaths::demoFiles()});
    ASSERT_TRUE(service.start());
    const std::string url = service.addFile("lesson.mp4", *files::read(makeVideo()));
    std::vector<int> preloads;
    for (std::size_t i = 0; i < DesktopMedia::kMostPreloads; ++i) {
        preloads.push_back(VideoBridge::callAction(0, VideoAction::CreateHidden, {}, url + std::to_string(i)));
    }
    // This is one more than kMostPreloads, so the first one made is dropped and its id answers
    // ActionFailed. The last of the earlier ones is still there and answers 0, as it was never
    // prepared.
    const int wanted = VideoBridge::callAction(0, VideoAction::CreateHidden, {}, url);
    VideoBridge::callAction(wanted, VideoAction::Prepare);
    EXPECT_EQ(VideoBridge::callAction(preloads.front(), VideoAction::Duration), static_cast<int>(ActionFailed));
    EXPECT_EQ(VideoBridge::callAction(preloads.back(), VideoAction::Duration), 0);

    playUntil([&] { return VideoBridge::callAction(wanted, VideoAction::BufferPercent) == 100; });
    // The view is never started, yet it knows its duration at once and shows a picture: it has
    // taken over the player prepared for the same url.
    EXPECT_GT(addView(url)->getDuration(), 0);
    awaitPatch(kRed);
}

TEST_F(HostMediaJourney, PlaysStretchesOfASoundFile) {
    const std::string page = encode("page.mp3", "-f lavfi -i sine=d=60:r=8000");
    VAudioTrack* tracks = VAudioTrack::getInstance();
    // Stretches are given in seconds. Track 2 runs from 30 to 30.3, and is paused and resumed
    // before its end is awaited.
    tracks->playTrack(page, 1, 0, 0.01);
    tracks->playTrack(page, 2, 30, 30.3);
    tracks->pause();
    EXPECT_EQ(tracks->getCurrentState(), AudioTrackState::Paused);
    tracks->resume();
    playUntil([&] { return tracks->isTrackEnd(2); });
    EXPECT_EQ(tracks->getCurrentState(), AudioTrackState::Completed);

    // The end lies far beyond the 60 s of sound, so the track has to end with the file, about 0.4
    // s after its start.
    tracks->playTrack(page, 3, 59.6, 10'000'000);
    EXPECT_FALSE(tracks->isTrackEnd(3));
    playUntil([&] { return tracks->isTrackEnd(3); });
    EXPECT_EQ(tracks->getCurrentState(), AudioTrackState::Completed);

    tracks->playTrack(page, 4, 0, 0);
    playUntil([&] { return tracks->getCurrentState() == AudioTrackState::Playing; });
    // A track that is stopped does not count as ended.
    tracks->stop();
    EXPECT_FALSE(tracks->isTrackEnd(4));

    files::writeAtomically(dataPath("broken.mp3"), "no sound");
    for (const char* name : {"broken.mp3", "absent.mp3"}) {
        // A file that cannot be played still ends its track, so whoever waits for the end does not
        // hang. Only the state tells the failure from a normal end.
        const int id = tracks->playTrack(dataPath(name), -1, 0, 1);
        playUntil([&] { return tracks->isTrackEnd(id); });
        EXPECT_EQ(tracks->getCurrentState(), AudioTrackState::Failed) << name;
    }
}

}  // namespace
}  // namespace qm::test
