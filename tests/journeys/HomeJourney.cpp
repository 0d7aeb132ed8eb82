/*
 * Follows the app from its start to the home scene and on to whatever is laid over it: the choice
 * of a grade, launch intents, a downloaded style, notices, reminders and tips. Some tests first
 * save a signed-in pupil and quit, so that the next launch starts from stored state; others launch
 * as a visitor and may log in afterwards. Notices are sent through the app's message queue and
 * judged by the panels, scenes, tracked events and service records that follow.
 */
#include "base/Digest.h"
#include "base/Text.h"
#include "data/Client.h"
#include "data/files/FileServerInner.h"
#include "data/player/Player.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"
#include "engine/io/UserDefaults.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Stage.h"
#include "framework/VEventDispatcher.h"
#include "framework/VMessage.h"
#include "hosts/desktop/BuildPaths.h"
#include "navigation/grade/NavigationScene.h"
#include "navigation/home/HomeScene.h"
#include "navigation/home/NoticePanel.h"
#include "navigation/home/SelectGradePanel.h"
#include "navigation/home/SetGradeScene.h"
#include "navigation/stages/StageScene.h"
#include "navigation/start/ScrollTips.h"
#include "platform/Settings.h"
#include "tests/support/Journey.h"
#include "ui/screen/Opening.h"

namespace qm::test {
namespace {

class HomeJourney : public Journey {
protected:
    // The grade must be in the service's user before logIn brings that user into the app. Quitting
    // afterwards leaves the pupil signed in for the launch() that the test makes itself.
    void signInAndQuit(int grade) {
        service.editUser([=](Json& user) { user.at("profile").at("grade_id") = grade; });
        launchWithoutScenes();
        logIn();
        quit();
    }
    void launchAsVisitor() {
        launch();
        awaitScene<HomeScene>();
    }
    // Takes an entry from the demo's own notices and points its "{base}" addresses at the test
    // service. The entry is returned by value because the parsed document is a temporary that ends
    // with the statement.
    Json demoNotice(const char* name) {
        auto text = files::read(buildPaths::demoContent() + "/notices/notices.json").value();
        return Json::parse(replaceAll(text, "{base}", service.origin()))[name];
    }
    static void announce(const char* message, const Json& payload) {
        VMessage::getInstance()->dispatch(message, payload);
    }
    static bool panelIsOpen() { return VDirector::getInstance()->getCurrentScene()->getCurrentPanel(); }
};

TEST_F(HomeJourney, AVisitorIsOfferedTheSignInAndTheAgreement) {
    launch();
    while (!pupil.sees("logo")) Stage::getInstance()->step(0);  // the pupil would wait for the loading to end
    pupil.picture("start");
    const auto cachesBackdrop = [] { return TextureCache::getInstance()->getTextureForKey("start_bg.png") != nullptr; };
    // The backdrop has to be found under this key first. Otherwise the later check that it is gone
    // would also pass with a wrong key.
    EXPECT_TRUE(cachesBackdrop());
    awaitScene<HomeScene>();
    EXPECT_FALSE(cachesBackdrop()) << "the start's backdrop, shown once, is kept for the whole run";
    // Kept so that the wait further down can notice the tip changing by itself.
    const std::string firstTip = pupil.wait(1).read("tip_sp");
    pupil.tap("tree").wait(3.5f).picture("home-visitor");
    EXPECT_TRUE(pupil.sees("login"));
    EXPECT_FALSE(pupil.look("girl")->worldBounds().intersects(pupil.look("priciple")->worldBounds().grown(60)))
        << "the girl's raised hand keeps clear of the agreement, which rises with a taller screen";
    pupil.waitUntil([&] { return pupil.read("tip_sp") != firstTip; }, "the next tip");

    pupil.tap("priciple").wait(1.5f).picture("home-agreement");
    pupil.tap("close").waitUntilGone("应用服务协议");
    EXPECT_EQ(host.tracked("home").at(0)["open_times"], 1);
}

TEST_F(HomeJourney, APupilWithoutAGradeMustChooseASection) {
    // Grade 0 stands for no grade chosen, and it is what makes the panel open.
    signInAndQuit(0);
    launch();
    awaitPanel<SelectGradePanel>();
    // Back must not get round the choice, so the same panel is awaited again.
    pupil.back();
    awaitPanel<SelectGradePanel>();
    pupil.wait(1.5f).picture("home-select-grade");

    // Just the first attempt to save fails. The pupil gets a message and stays on the panel, and
    // the second tap goes through.
    service.addFault(demo::Fault::status(503).on("set_grade").once());
    pupil.tap("sel_grade_20").waitFor("请");
    pupil.tap("sel_grade_20");
    awaitScene<NavigationScene>();
    EXPECT_EQ(Player::me()->getGradeId(), 20);
    // The navigation is the sole scene left, so back can't return to the choice.
    EXPECT_EQ(VDirector::getInstance()->getStackSize(), 1);
}

TEST_F(HomeJourney, TheFullScreenChoiceSetsTheSectionToo) {
    launchAsVisitor();
    logIn();
    openScene<SetGradeScene>();
    pupil.waitFor("section_30").wait(1.5f).picture("home-set-grade");
    pupil.tap("section_30");
    awaitScene<NavigationScene>();
    // The service is asked without a wait, so the grade has to be saved before the navigation
    // opens.
    EXPECT_EQ(service.user()["profile"]["grade_id"], 30);
}

TEST_F(HomeJourney, TheFullScreenChoiceFillsATallWindow) {
    // A fatal failure inside a helper ends just the helper. The macro ends the test too, so it
    // doesn't go on with a window that was never made.
    ASSERT_NO_FATAL_FAILURE(relaunchInATallWindow());
    awaitScene<HomeScene>();
    logIn();
    openScene<SetGradeScene>();
    pupil.waitFor("section_30").wait(1.5f);
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the heights that were left bare.
    EXPECT_EQ(bareHeights(), std::vector<int>{});
}

TEST_F(HomeJourney, ALaunchIntentOpensItsChapterAndAStyleReloadDoublesNoListener) {
    signInAndQuit(13);
    // The intent names grade 10 while the pupil is stored with 13, and the chapter must open all
    // the same.
    host.extras = {{"target", "category"}, {"grade_id", 10}, {"course_id", 1}, {"category_id", 11}};
    launch();
    EXPECT_EQ(awaitScene<StageScene>()->intent["category_id"], 11);

    // Cleared before the reload, which could otherwise follow the old intent again and hide
    // whether it leads to the navigation.
    host.extras.clear();
    VEventDispatcher::getInstance()->dispatchEvent("reload_style");
    awaitScene<NavigationScene>();
    host.extras = {{"target", "category"}, {"category_id", 12}};
    VEventDispatcher::getInstance()->dispatchEvent("new_intent");
    EXPECT_EQ(awaitScene<StageScene>()->intent["category_id"], 12);
    // One opening for the launch and one for the new intent. A listener registered a second time
    // by the reload would answer the new intent twice and make it 3.
    EXPECT_EQ(service.actions("open_category_v2").size(), 2);
}

// The downloaded style is the space theme, so this also flies its rocket.
TEST_F(HomeJourney, ADownloadedStyleIsUsedOnlyWhileItsChecksumsHold) {
    const std::string style = R"({"data": {"animate_type": "space", "bgs": [
        {"type": "sprite", "framename": "hbg_mascot.png", "name": "craft", "x": 300, "y": 300}]}})";
    // The style needs three things in place before the launch: the file in its group's folder, the
    // setting that selects it, and a list of files with the checksum of exactly this text.
    const std::string path = FileServerInner::getInstance()->getGroupPath("style-space-1.0") + "style_homescene.json";
    files::writeAtomically(path, style);
    UserDefaults::getInstance()->setString("ui_style", "space");
    const Json file{{"filename", "style_homescene.json"}, {"crc32", crc32(style)}};
    Client::setRuntime("style-space-1.0-1", {{"content", {{"files", Json::array({file})}}}});

    launchAsVisitor();
    const Node* craft = pupil.look("craft");
    pupil.tap("craft").wait(2);
    EXPECT_EQ(craft->y(), 300) << "one tap is weaker than gravity";
    // Each tap follows the rocket to where it has climbed. The limit of 300 ends the loop if it
    // never leaves the screen, and the wait after it then reports the failure.
    for (int taps = 0; taps < 300 && pupil.sees("craft"); ++taps) pupil.tapAt(craft->position());
    pupil.waitUntilGone("craft").waitUntil([&] { return craft->position() == Vec2{300, 300}; }, "the rocket to return");

    quit();
    // One added space leaves the JSON valid but changes its checksum, so nothing except the
    // comparison with the list can reject the file. The ordinary home with its tree must appear
    // instead.
    files::writeAtomically(path, style + " ");
    launchAsVisitor();
    EXPECT_FALSE(pupil.sees("craft"));
    EXPECT_TRUE(pupil.sees("tree"));
}

TEST_F(HomeJourney, ASlideshowTurnsByItselfAndCountsEachSlideOnce) {
    launchAsVisitor();
    announce("notice", demoNotice("notice"));
    pupil.waitFor("ad_11").wait(2).picture("home-notice");
    pupil.waitUntilGone("ad_11").waitFor("ad_11").wait(1);
    // By now the first slide has been on screen twice, with another in between. The count is 2 and
    // not 3 because a slide that comes round again isn't tracked anew.
    EXPECT_EQ(host.tracked("ad_show").size(), 2);

    pupil.tap("ad_11");
    EXPECT_EQ(host.tracked("ad_click").at(0)["ad_name"], "认识分数");
    EXPECT_TRUE(panelIsOpen()) << "a visitor cannot jump";
}

TEST_F(HomeJourney, AJumpPassesDownThroughStackedNotices) {
    launchAsVisitor();
    logIn();
    announce("notice", demoNotice("notice"));
    Json reminder = demoNotice("remind_v2");
    // The reminder borrows a slide as its button to get a jump target. The name is set afterwards,
    // since the assignment replaces the whole button.
    reminder.at("button") = demoNotice("notice")["slideshow"][0];
    reminder.at("button").at("name") = "确定";
    announce("remind", reminder);

    pupil.tap("确定");
    EXPECT_EQ(awaitScene<StageScene>()->intent["target_stage_id"], 1101);
    EXPECT_EQ(VDirector::getInstance()->getStackSize(), 4);
}

TEST_F(HomeJourney, AReminderShowsAsOftenAsItsLimitAndAnEmptyNoticeNever) {
    launchAsVisitor();
    announce("remind", demoNotice("remind_v2"));
    pupil.wait(1).picture("home-reminder");
    pupil.tap("我知道了");
    EXPECT_FALSE(panelIsOpen());
    announce("remind", demoNotice("remind_v2"));
    // This notice has an id but nothing to show. It is sent together with the used-up reminder, so
    // the one check below covers both.
    announce("notice", {{"id", 3}});
    pupil.step();
    EXPECT_FALSE(panelIsOpen());
}

TEST_F(HomeJourney, AWebNoticeIsPlacedOverTheFrameAndAWifiOnlyUpdateWaits) {
    host.answer(host::webview::kOpenView, 5);
    host.setNetwork("4G");
    launchAsVisitor();
    announce("app_package", {{"version", "2.0"}, {"wifi_only", true}});
    // The message still waits in the queue, so on 4G the offer was put off and not dropped.
    EXPECT_TRUE(VMessage::getInstance()->hasMessage("app_package"));

    announce("notice", {{"id", 3}, {"href", "https://example.invalid/news"}});
    pupil.wait(2).back();
    // The host works in pixels, so the 1635 units are scaled and rounded. At 0.5 pixels per unit
    // that is 817.5, which lround takes to 818.
    EXPECT_EQ(host.calls(host::webview::kPlaceView).back().at(3).asInt(),
              std::lround(1635 * Stage::getInstance()->pixelsPerUnit()));
    EXPECT_EQ(host.calls(host::webview::kCloseView).size(), 1);
}

TEST_F(HomeJourney, OnlyAConfirmedSubscriptionCounts) {
    launchAsVisitor();
    logIn();
    const auto answer = [](const char* tag, const char* action) {
        announce("subscribe_callback", {{"tag", tag}, {"content", {{"action", action}, {"open_id", "wx-1"}}}});
    };
    answer("task", "cancel");
    // A cancelled answer is still taken from the queue, so it can't turn up again later.
    EXPECT_FALSE(VMessage::getInstance()->hasMessage("subscribe_callback"));
    answer("task", "confirm");
    answer("activity", "confirm");
    pupil.waitFor("跳转至微信").wait(1.5f).picture("home-subscribed");
    pupil.tap("跳转至微信");
    EXPECT_FALSE(panelIsOpen());
    // Three answers were given, but this record is made once: the cancelled one and the one tagged
    // "activity" add nothing to it.
    EXPECT_EQ(service.records("share_ntask").size(), 1);
}

TEST_F(HomeJourney, TipsDoNotRepeatAndNoTipsGiveNoText) {
    const auto useTips = [](const char* tips) {
        Settings::getInstance()->reset({{"data", {{"tip", Json::parse(tips)}}}});
    };
    // Two tips have a weight and the one between them has none, so it must never be drawn. Where
    // the drawing starts is left open, which is why both "abab" and "baba" pass.
    useTips(R"({"sum": 2, "data": [{"value": "a", "weight": 1}, {"value": "never"}, {"value": "b", "weight": 1}]})");
    std::string drawn;
    for (int i = 0; i < 4; ++i) drawn += ScrollTips::getInstance()->getATip();
    EXPECT_TRUE(drawn == "abab" || drawn == "baba") << drawn;
    // The weights really add up to 2, but the stated sum is 0 or negative. The stated sum decides,
    // and the result is an empty text.
    for (const char* sum : {"0", "-3"}) {
        // The formatted string is a temporary, but it lives until the end of this statement, and
        // useTips has parsed it by then.
        useTips(
            format(R"({"sum": %s, "data": [{"value": "a", "weight": 0}, {"value": "b", "weight": 2}]})", sum).c_str());
        EXPECT_EQ(ScrollTips::getInstance()->getATip(), "") << sum;
    }
    useTips(R"({"sum": 0, "data": []})");
    EXPECT_EQ(ScrollTips::getInstance()->getATip(), "");
}

}  // namespace
}  // namespace qm::test
