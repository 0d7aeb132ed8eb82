// The video player, and the knowledge video of a stage.

#include <thread>

#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "engine/io/UserDefaults.h"
#include "exercise/stage/ExerciseScene.h"
#include "exercise/video/ExplainVideoScene.h"
#include "exercise/video/VideoPanel.h"
#include "exercise/video/VideoScreen.h"
#include "hosts/desktop/DesktopHost.h"
#include "navigation/stages/KnowledgeScene.h"
#include "navigation/stages/StageScene.h"
#include "services/screen/ScreenKit.h"
#include "tests/support/Road.h"

namespace qm::test {
namespace {

// Follows stage 1101 from the map into its video with a scripted player, under different networks
// and stored files.
class ExerciseJourney : public Road {
protected:
    void downloadPackAndOpenMap() {
        startSignedIn();
        openProduct("小学数学");
        pupil.tap("chapter_11 > btn").tap("继续下载");
        // The map is opened only after the pack is reported as finished, so the tests start with
        // the stage's files in place.
        pupil.waitUntil([] { return packStatus() == PACKAGE_FINISHED; }, "the pack");
        openChapter("认识分数");
    }
    void openVideo() {
        openStage(1101);
        pupil.tap("开始闯关");
        awaitScene<KnowledgeScene>();
    }
    void awaitPlaying() {
        // The extra 0.3 s gives the screen some frames to follow the player before anything is
        // checked.
        pupil.waitUntil([&] { return host.video.isPlaying(); }, "playback").wait(0.3f);
    }
    static int packStatus() { return Player::me()->getDownloadInfo(11)["status"].asInt(); }
};

TEST_F(ExerciseJourney, ADownloadedStageAndItsVideoPlayWithoutANetworkAndTheRecordsArriveLater) {
    downloadPackAndOpenMap();
    // The device is offline and the service is down as well, so whatever plays from here on has to
    // come from the downloaded pack.
    host.setNetwork("NONE");
    service.stop();

    openVideo();
    EXPECT_TRUE(pupil.sees("cached"));
    pupil.picture("video-knowledge");
    pupil.tap("play");
    awaitPlaying();
    // The player was handed the path of a stored file, not an address on the network.
    EXPECT_TRUE(files::isFile(host.video.current()->url));
    EXPECT_FALSE(pupil.sees("cached") || pupil.sees("board"));
    pupil.waitFor("video_award").wait(1).picture("video-award");
    pupil.waitFor("end_exercise").wait(4).picture("video-ended");
    EXPECT_FALSE(pupil.look("prog_dot")->worldBounds().intersects(pupil.look("totalTime")->worldBounds()))
        << "at the end the dot leaves the total time readable";
    EXPECT_FALSE(pupil.sees("exercise"));

    pupil.tap("end_exercise");
    awaitScene<ExerciseScene>();
    const Json report = host.tracked("cr_video_out").at(0);
    EXPECT_EQ(report["prog"], "playing");
    EXPECT_EQ(report["action"], "exercise");
    EXPECT_EQ(report["speedup"], 0) << "watched at its own pace";
    for (int i = 0; i < 5; ++i) submitAnswer(true);
    pupil.waitFor("explain");
    // The finished exercise is still kept on the device, since the service could not take it.
    EXPECT_TRUE(service.records("exercise").empty());

    // Network and service are back before the restart, so the new run finds both when it sends
    // what was kept.
    host.setNetwork("Wifi");
    ASSERT_TRUE(service.start());
    restart();
    pupil.waitUntil([&] { return !service.records("exercise").empty(); }, "the record");
    // One viewing gives one record, even though it was delivered late.
    EXPECT_EQ(service.records("view_video").size(), 1);
    EXPECT_EQ(service.user()["stages"]["1101"]["stars"], 3);
}

TEST_F(ExerciseJourney, NothingStreamsOnMobileDataUnasked) {
    startSignedIn();
    openProduct("小学数学");
    openChapter("认识分数");
    openVideo();
    host.setNetwork("NONE");
    pupil.tap("play").tap("知道了");
    host.setNetwork("4G");
    pupil.tap("play").waitFor("运营商").wait(1.3f).picture("video-mobile-data");
    pupil.tap("停止播放").wait(1);
    // Declining leaves a player that was prepared but not started, so no playback began on mobile
    // data.
    EXPECT_FALSE(host.video.current()->started);
    pupil.tap("close");
    EXPECT_EQ(host.tracked("cr_video_out").at(0)["prog"], "nowifi");

    // Automatic play does not replace consent: on 4G the question still comes first.
    openScene<KnowledgeScene>({{"stage_id", 1101}, {"from_exercise", 1}, {"auto_play", 1}});
    pupil.tap("继续播放");
    awaitPlaying();
    // A tap in the middle brings up the controls, which hold the pause button.
    pupil.tapAt(screenCenter()).waitFor("pause").tap("pause").tap("resume");
    awaitPlaying();
    EXPECT_FALSE(pupil.sees("speed") || pupil.sees("exercise"));
}

TEST_F(ExerciseJourney, ASlowVersionThatIsNotStoredIsNotStreamedUnasked) {
    // A player that cannot change its rate needs a separate slow file. Only that file is removed
    // below, so the normal version stays stored and playable.
    host.video.canSetSpeed = false;
    downloadPackAndOpenMap();
    files::remove(FileServer::getInstance()->getFile(Player::me()->getStage(1101)["video_s"].asString()));
    host.setNetwork("4G");
    openVideo();
    pupil.tap("speed").tap("slow");
    EXPECT_FALSE(pupil.sees("cached"));
    pupil.tap("play").waitFor("缓存内容已损坏").tap("停止播放");
    // Finding the file missing marks the whole pack as failed, although the normal version still
    // plays from storage afterwards.
    EXPECT_EQ(packStatus(), PACKAGE_FAILED);

    pupil.tap("speed").tap("normal").waitFor("cached").tap("play");
    awaitPlaying();
    // Changing to the slow version during playback asks again. Declining leaves it unstarted with
    // a resume button, and each further resume repeats the question until it is accepted.
    pupil.tapAt(screenCenter()).tap("speed").tap("slow").tap("停止播放").waitFor("resume");
    EXPECT_FALSE(host.video.current()->started);
    pupil.tap("resume").tap("停止播放").tap("resume").tap("继续播放");
    awaitPlaying();
    EXPECT_TRUE(host.video.current()->url.ends_with("_slow.mp4"));
}

// Tests the video panel alone on the stage, with a scripted player whose position, events and
// failures the test controls. The duration of 200 s is set before any panel exists, and the sums
// below rely on it.
class VideoJourney : public Journey {
protected:
    VideoJourney() {
        host.video.durationMs = 200'000;
        launchWithoutScenes();
    }
    void addPanel(const std::string& slowUrl = "http://videos/slow.mp4") {
        // Taking the earlier panel away first leaves one set of controls on the stage, so a lookup
        // by name finds those of the new panel.
        if (panel) panel->removeFromParent();
        panel = put(VideoPanel::create("http://videos/normal.mp4", false, slowUrl, false, 0)).in(stage());
        // Keeps only the latest report, position before duration, both in milliseconds.
        panel->onProgress = [this](int position, int duration) { reported = {position, duration}; };
    }
    void play() { pupil.tap("play").waitUntilGone("board"); }
    void showBars() { pupil.tapAt(screenCenter()).wait(0.8f); }
    // Hidden bars are not removed but moved down, so the height of the bottom bar tells whether
    // they are in view.
    bool barsShown() const { return panel->bottomBar->y() > middleY() - 500; }
    // Asks for the current player on each call, since another version of the video can bring
    // another player.
    ScriptedVideo::Player& player() { return *host.video.current(); }

    VideoPanel* panel = nullptr;
    std::pair<int, int> reported;
};

TEST_F(VideoJourney, DragsSeekAndSetBrightnessAndVolume) {
    addPanel();
    play();
    // Heights are shares of the panel's, since the meters measure a drag by the screen's height.
    const auto onPanel = [&](float x, float up) { return Vec2{x, pupil.pointIn("video_panel", {0, up}).y}; };
    const Vec2 left = onPanel(600, 0.45f);
    // Two quick taps pause the video. With the position standing still, the comparisons below can
    // be exact.
    pupil.tapAt(left).tapAt(left).wait(0.5f);
    ASSERT_FALSE(player().playing);
    const double before = player().positionMs;

    // A sideways move of 14 units is too small to count as a drag, so releasing it seeks nowhere.
    pupil.press(left).moveTo(left + Vec2{14, 0}).release().wait(0.6f);
    EXPECT_EQ(player().positionMs, before);
    // While the finger is down only the shown time moves; the player seeks on release. Here 480
    // units stand for 60 s, or 8 units a second.
    pupil.press(left).moveTo(left + Vec2{480, 10}, 0.2f).wait(1);
    EXPECT_EQ(pupil.read("currTime"), "01:00");
    EXPECT_EQ(player().positionMs, before);
    pupil.release().step(2);
    EXPECT_NEAR(player().positionMs, before + 60'000, 1);
    // At 8 units a second this drag of 1300 asks for some 162 s back from little more than 60 s,
    // and the result stops at 0.
    pupil.drag(onPanel(1500, 0.45f), onPanel(200, 0.45f)).step(2);
    EXPECT_EQ(player().positionMs, 0);

    // The same drag sets brightness at x 900 and volume at x 1000, on the two sides of the middle.
    // It covers 0.67 of the height, enough to run either down to its lowest value: 25 for
    // brightness, 0 for volume.
    pupil.drag(onPanel(900, 0.88f), onPanel(900, 0.21f));
    EXPECT_EQ(host.brightness, 25);
    EXPECT_TRUE(pupil.sees("brightness") && !pupil.sees("loudness"));
    pupil.drag(onPanel(1000, 0.88f), onPanel(1000, 0.21f));
    EXPECT_EQ(host.volume, 0);
    EXPECT_TRUE(pupil.sees("mute") && !pupil.sees("brightness"));
    // A third of the height raises the volume from 0 to 50, so two thirds of it cover the full
    // range.
    pupil.drag(onPanel(1000, 0.3f), onPanel(1000, 0.3f + 1.f / 3));
    EXPECT_NEAR(host.volume, 50, 1);
    pupil.waitUntilGone("loudness", 1.6f);
}

TEST_F(VideoJourney, TheControlsFollowThePlayer) {
    addPanel();
    play();
    showBars();
    EXPECT_TRUE(barsShown() && pupil.sees("loudness") && pupil.sees("brightness"));
    pupil.wait(4);
    EXPECT_FALSE(barsShown() || pupil.sees("loudness"));

    host.video.send(VideoEvent::BufferingStarted);
    EXPECT_TRUE(pupil.wait(0.3f).sees("loading"));
    host.video.send(VideoEvent::BufferingEnded);
    EXPECT_FALSE(pupil.step(2).sees("loading"));

    // Each of these events halts playback in its own way, and all must lead to the same controls:
    // bars in view and a resume button, until playing starts again.
    for (const auto event :
         {VideoEvent::Paused, VideoEvent::StartCancelled, VideoEvent::Stopped, VideoEvent::Interrupted}) {
        host.video.send(event);
        pupil.wait(5);
        showBars();
        EXPECT_TRUE(barsShown() && pupil.sees("resume")) << static_cast<int>(event);
        host.video.send(VideoEvent::Playing);
        pupil.wait(0.5f);
        EXPECT_FALSE(barsShown());
    }

    // After an error the panel offers play instead of resume, and starting over from there has to
    // work.
    host.video.fail();
    pupil.waitFor("视频播放异常").wait(0.5f);
    EXPECT_TRUE(barsShown() && pupil.sees("play"));
    play();
    host.video.finish();
    // Five seconds are longer than the bars stay during playback, so here they are held by the end
    // of the video.
    pupil.wait(5);
    EXPECT_EQ(reported, std::pair(200'000, 200'000));
    EXPECT_TRUE(barsShown() && pupil.sees("play"));
}

TEST_F(VideoJourney, ALongSummaryStaysClearOfThePlayButton) {
    const std::string sentence = "分子和分母同时乘或除以一个不是 0 的数，分数的大小不变。";
    // One short, one medium and one very long text, each on a new panel, so a layout that fits
    // only some lengths fails.
    for (const int sentences : {1, 4, 12}) {
        addPanel();
        std::string brief;
        for (int i = 0; i < sentences; ++i) brief += sentence;
        setVideoHeading(panel, "分数的基本性质", Json(brief));
        pupil.wait(0.5f);
        const Rect summary = pupil.look("brief")->worldBounds();
        const Rect button = pupil.look("play")->worldBounds();
        // Heights grow upwards and y is the lower edge, so the bottom of the text has to lie above
        // the top of the button.
        EXPECT_GT(summary.y, button.y + button.height) << sentences << " sentences";
        pupil.picture(format("video-summary-%d", sentences));
    }
}

TEST_F(VideoJourney, ARefusedStartLeavesThePanelUntouched) {
    addPanel();
    // Returning false from this hook forbids the start, and a later failure of the player must
    // then stay silent too.
    panel->beforeStart = [](bool) { return false; };
    pupil.tap("play").wait(0.5f);
    EXPECT_FALSE(player().started);
    host.video.fail();
    EXPECT_FALSE(pupil.wait(0.5f).sees("视频播放异常"));
}

TEST_F(VideoJourney, ARateIsChangedInPlaceAndRemembered) {
    addPanel();
    play();
    showBars();
    pupil.tap("speed").picture("video-rates");
    pupil.tap("mid");
    // Still one player: the new rate was set on the running video instead of opening it again.
    EXPECT_EQ(host.video.players().size(), 1);
    EXPECT_TRUE(player().playing);
    EXPECT_EQ(player().speedPercent, 90);

    // Nothing is chosen on this second panel, so both its label and its player show the remembered
    // 90 percent.
    addPanel();
    panel->setBottomVisible();
    EXPECT_EQ(pupil.read("speed_label"), "X0.9");
    EXPECT_EQ(player().speedPercent, 90);
}

TEST_F(VideoJourney, TheBarsStayWhileTheSpeedListIsOpen) {
    addPanel();
    play();
    showBars();
    // By now 0.8 + 2.5 + 2 = 5.3 s have passed since the tap that showed the bars, longer than
    // they last when the list is closed.
    pupil.wait(2.5f).tap("speed").wait(2);
    EXPECT_TRUE(barsShown());
    pupil.tap("mid");
    EXPECT_EQ(player().speedPercent, 90);
    EXPECT_TRUE(player().playing);

    // Once the choice is made, they go as they do after a tap.
    pupil.wait(3.5f);
    EXPECT_TRUE(barsShown());
    pupil.wait(1);
    EXPECT_FALSE(barsShown());
}

TEST_F(VideoJourney, TheSlowVersionReportsInTheTimeOfTheNormalOne) {
    host.video.canSetSpeed = false;
    addPanel();
    // The slow file takes 1.25 times as long, so its times are divided by that: 200 s are reported
    // as 160 s, and a position of 10 s as 8 s.
    panel->setSlowRate(1.25f);
    play();
    showBars();
    pupil.tap("speed").tap("slow").wait(0.5f);
    EXPECT_EQ(player().url, "http://videos/slow.mp4");
    EXPECT_TRUE(player().playing);
    showBars();
    // Paused first, so that the position set by hand does not run on before it is reported.
    pupil.tap("pause");
    player().positionMs = 10'000;
    pupil.wait(0.6f);
    EXPECT_EQ(reported, std::pair(8'000, 160'000));

    // Without an address for a slow version its button is disabled and the label names the
    // original speed.
    addPanel("");
    panel->setBottomVisible();
    pupil.tap("speed");
    EXPECT_EQ(pupil.read("speed_label"), "原速");
    EXPECT_FALSE(pupil.look<VButton>("slow")->isEnabled());
}

TEST_F(VideoJourney, AVersionChosenWhileTheOtherLoadsIsStarted) {
    host.video.canSetSpeed = false;
    addPanel();
    play();
    // Imitates a video that was asked to start but is still loading, so "not playing" here does
    // not mean that the pupil paused it.
    player().playing = false;
    host.video.send(VideoEvent::BufferingStarted);
    showBars();
    pupil.tap("speed").tap("slow").wait(0.5f);
    EXPECT_EQ(player().url, "http://videos/slow.mp4");
    // The wish to play carries over to the newly chosen version, although the first one had not
    // begun.
    EXPECT_TRUE(player().playing);
}

TEST_F(VideoJourney, ADemoVideoPlaysOnTheDesktop) {
    // Replaces the scripted host by the real desktop one, so from here on nothing is controlled
    // through host.video.
    Host::install(std::make_shared<DesktopHost>(DesktopHostOptions{dataPath()}));
    openScene<ExplainVideoScene>({{"explain_video", service.filesUrl() + "/video/solve_fraction.mp4"}});
    // The desktop's player runs by the real clock.
    pupil.waitUntil([&] {
        // Test frames normally pass without real time. Sleeping for the length of one frame keeps
        // them in step with a player that needs real seconds to reach 00:01.
        std::this_thread::sleep_for(std::chrono::duration<float>(Pupil::kFrame));
        // The label may not exist yet, so it is looked for first. Times of the form 00:01 have a
        // fixed width, so comparing them as text also orders them by time.
        return stage()->find("currTime") && stage()->find("currTime")->visibleText() >= "00:01";
    });
    EXPECT_FALSE(pupil.sees("board"));
    showBars();
    pupil.picture("video-solution");
    EXPECT_GT(pupil.colorAt({400, middleY()}).g, 40) << "the picture, not the black behind it";
    EXPECT_FALSE(pupil.sees("speed"));
}

}  // namespace
}  // namespace qm::test
