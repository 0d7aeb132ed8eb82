/*
 * Checks the border between the app and its platform: calls into Java and the callbacks that
 * return, the native entry points Java looks up by name, logs that the service's settings switch
 * on, and the offer and download of an update. The first test starts a real Java machine, while
 * the update tests read what the app asked of the scripted host. Much of the work ends in
 * requests, so the tests let those finish before they look at the results.
 */
#include <dlfcn.h>

#include "engine/io/Files.h"
#include "hosts/desktop/BuildPaths.h"
#include "navigation/home/NoticePanel.h"
#include "navigation/start/StartRoutine.h"
#include "platform/PlatformUtils.h"
#include "platform/QuillUtils.h"
#include "platform/System.h"
#include "platform/host/HostCallbacks.h"
#include "services/OpenUtils.h"
#include "services/logs/Stat.h"
#include "services/logs/TraceLog.h"
#include "services/logs/UmengUtils.h"
#include "services/update/NewVersionPanel.h"
#include "tests/journeys/support/JavaMachine.h"
#include "tests/support/EmptySceneTest.h"
#include "tests/support/Heard.h"
#include "ui/screen/Opening.h"

namespace qm::test {
namespace {

using demo::Fault;
using testing::ElementsAre;
using HostJourney = EmptySceneTest;

TEST_F(HostJourney, CallsGoOutToJavaAndCallbacksComeIn) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the Java virtual machine is not built for the sanitizers";
#endif
    const JavaMachine java;
    // The listeners must exist before the calls below, because they record what arrives from then
    // on.
    Heard volume("sys_volumn_change"), echo("回声🍀"), share("share_callback"), pay("pay_callback"),
        avatar("choose_avatar");

    System::setVolumn(42);
    EXPECT_EQ(System::getVolumn(), 42);
    EXPECT_EQ(volume.events.size(), 1U);
    // 5 << 30 is 5,368,709,120, more than 32 bits can hold, so a size narrowed on its way from
    // Java would show here.
    EXPECT_EQ(PlatformUtils::getAvailableInternalMemorySize(), 5LL << 30);

    System::setSetting("回声🍀", "é好😀");
    // Java counts UTF-16 units: one each for é and 好 and two for the emoji, so 4. The emoji also
    // needs four bytes in UTF-8, which JNI's modified UTF-8 encodes differently.
    EXPECT_THAT(echo.messages, ElementsAre(Json{{"text", "é好😀"}, {"units", 4}}));
    EXPECT_EQ(PlatformUtils::getModel(), "平板🍀\uFFFD");
    EXPECT_EQ(java.ask("leaked"), "0");

    VAudioTrack::getInstance()->playTrack("a.mp3", 7, 1.5, 2.25, 3, 1);
    OpenUtils::getInstance()->share(
        "own", {{"type", 1}, {"link", "l"}, {"title", "t"}, {"body", "b"}, {"username", "u"}, {"path", "p"}}, {});
    OpenUtils::wxpay("{}");
    QuillUtils::chooseAvatar(PictureSource::Camera);
    // The answers to the calls above are checked after two frames, which gives them time to get
    // from the callbacks to the listeners.
    pupil.step(2);
    EXPECT_EQ(java.ask("report"), "playTrack,a.mp3,7,1.5,2.25,3; share,1,0,l,t,b,,u,p");
    EXPECT_THAT(
        share.messages,
        ElementsAre(Json{{"errCode", 0}, {"type", 2}, {"extra", "t"}, {"content", {{"ok", true}}}, {"tag", "own"}}));
    EXPECT_THAT(pay.events, ElementsAre(Json{{"errCode", -2}, {"type", 5}, {"extra", ""}}));
    EXPECT_THAT(avatar.events, ElementsAre(Json{{"extra", "/pictures/2.png"}, {"code", 0}}));

    // A null text, a missing method, a missing class and a method that throws.
    for (const auto ask :
         {System::getComeFrom, System::getComeData, +[] { return PlatformUtils::getStringExtra("target"); }}) {
        EXPECT_EQ(ask(), "");
        // A Java exception left pending would upset the next JNI call, so each failed call has to
        // clear its own and still return a plain empty value.
        EXPECT_FALSE(java.hasPendingException());
    }
    EXPECT_FALSE(System::openAppstore());
    EXPECT_FALSE(java.hasPendingException());
}

TEST_F(HostJourney, TheLibraryExportsTheDoorsThatTheseJavaClassesLeaveOut) {
    for (const char* name : {"Java_org_stagekit_cpp_AppActivity_nativeOnNewIntent",
                             "Java_org_stagekit_cpp_MipayHelper_nativeExecuteCallback",
                             "Java_org_stagekit_cpp_IFlyHelper_nativeExecuteCallback",
                             "Java_org_stagekit_cpp_VVideoHelper_nativeExecuteVideoCallback",
                             "Java_org_stagekit_lib_StagekitUMengHelper_checkUpdateCallback",
                             "Java_com_vantorix_Quillmoor_ThirdPayHelper_nativeExecuteCallback",
                             "Java_com_vantorix_Quillmoor_QuillOpenHelper_nativeExecutePayCallback",
                             "Java_com_vantorix_Quillmoor_QuillOpenHelper_nativeExecuteLoginCallback"}) {
        // Java finds a native method by this exact name when it is first called. dlsym sees
        // exported symbols, so a function that was renamed, hidden or dropped by the linker shows
        // up here and not on a device.
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    }
}

TEST_F(HostJourney, SettingsFromTheServiceSwitchTheLogsOnAndSurviveARestart) {
    EXPECT_FALSE(Settings::getInstance()->isTrue("enable_vatrace"));
    doWhenAppStart("start_app");
    finishRequests();
    quit();
    // The settings were fetched in the run before, and this run doesn't call doWhenAppStart, so
    // the switch has to come from what was stored.
    launchEmpty();
    logIn();

    const auto flushAll = [this] {
        Stat::getInstance()->flush();
        TraceLog::getInstance()->flush();
        UmengUtils::getInstance()->flush();
        finishRequests();
    };
    // The first sending of events fails, once. The other two logs go out in the same flush and
    // must not suffer from it.
    service.addFault(Fault::status(503).on("vatrace").once());
    Stat::getInstance()->track("exercise_in", {{"id", 7}});
    TraceLog::getInstance()->log("mall-good.3");
    UmengUtils::getInstance()->log("/Quillmoor/home.shtml");
    flushAll();
    EXPECT_TRUE(service.logs("events").empty());
    EXPECT_EQ(service.logs("trace").at(0)["p"], "mall-good.3");
    EXPECT_EQ(service.logs("pages").at(0)["uri"], "/Quillmoor/home.shtml");

    Stat::getInstance()->track("exercise_out");
    flushAll();
    const auto events = service.logs("events");
    // The second flush delivers the event held back from the first and then the new one, in the
    // order they were tracked. The size is asserted because the lines below index the list.
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0]["event"], "exercise_in");
    EXPECT_EQ(events[0]["uid"], demo::kDemoUserId);
    EXPECT_EQ(events[1]["event"], "exercise_out");
}

TEST_F(HostJourney, TheDemoServiceOffersAnUpdateOnTheFourthStartOfADay) {
    const Json notices = Json::parse(files::read(buildPaths::demoContent() + "/notices/notices.json").value_or(""));
    // Leaves the update as the sole notice, so no other panel can take its place.
    service.editContent("notices/notices", [&](Json& content) { content = {{"app_package", notices["app_package"]}}; });
    logIn();
    listenForUpdateOffers(this);
    for (int start = 0; start < 4; ++start) {
        // Checked before each start, so the box must be absent after none, one, two and three
        // starts. The tap after the loop needs it to be there after the fourth.
        EXPECT_FALSE(pupil.sees("box"));
        doWhenAppStart("start_app");
        finishRequests();
    }
    pupil.tap("更新").waitUntil([&] { return !host.calls(host::system::kOpenPackage).empty(); }, "the installer");
}

TEST_F(HostJourney, OffWifiAForcedUpdateIsConfirmedCutResumedAndHandedOverWhole) {
    constexpr int kMegabyte = 1 << 20;
    std::string package;
    // Counting numbers written one after another give a content that changes from place to place,
    // so a part joined at a wrong offset spoils the final comparison. The text is then cut to
    // exactly 4,194,304 bytes.
    for (int i = 0; package.size() < 4 * kMegabyte; ++i) package += std::to_string(i);
    package.resize(4 * kMegabyte);
    host.setNetwork("4G");
    service.addFault(Fault::cutAfter(kMegabyte).on("app.apk").once());
    openPanel<NewVersionPanel>(
        {{"data",
          {{"version", "2.0.0"},
           {"desc",
            "1. 新增口算大冒险，边玩边练。\n2. 错题本可以按章节重练了。\n3. 没有网络时，已下载的章节也能闯关。"},
           {"force_update", true},
           {"url", service.addFile("app.apk", package)}}}});
    pupil.wait(1).picture("update-offer");

    pupil.tap("更新").wait(1).picture("update-no-wifi");
    // Off wifi, the tap on the update alone must not send a request. The pupil has to confirm
    // first.
    EXPECT_TRUE(service.requests("app.apk").empty());
    pupil.tap("继续下载").waitFor("更新失败，请重试");
    EXPECT_TRUE(host.calls(host::system::kOpenPackage).empty());

    // One megabyte is left from the cut download and the next stalls after another, which is why
    // the progress reads 2.00M of 4.00M.
    service.addFault(Fault::stallAfter(kMegabyte).on("app.apk"));
    pupil.waitUntilGone("更新失败").tap("更新").tap("继续下载").waitFor("正在下载更新，请稍候~（2.00M/4.00M）");
    pupil.wait(1).picture("update-downloading");
    service.clearFaults();
    finishRequests();
    // The last request asks for the bytes from 1048576 on, so the first megabyte was kept and not
    // loaded again.
    EXPECT_EQ(service.requests("app.apk").back().range, "bytes=1048576-");
    const auto installs = host.calls(host::system::kOpenPackage);
    ASSERT_EQ(installs.size(), 1U);
    // The bytes are compared inside EXPECT_TRUE so that a failure doesn't print two texts of four
    // megabytes.
    EXPECT_TRUE(files::read(installs[0][0].asString()) == package);

    // Coming back to the app without having installed must bring a forced update up again, with no
    // way to close it.
    host::onSystemEvent(SystemEventCode::AppResumed);
    pupil.waitFor("doupdate");
    EXPECT_FALSE(pupil.sees("close"));
}

}  // namespace
}  // namespace qm::test
