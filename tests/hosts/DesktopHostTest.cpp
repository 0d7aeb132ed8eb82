/*
 * Drives the desktop host from the app's side: a test installs a host with a chosen network and
 * perhaps a simulation, calls the same utilities that the app calls, and acts on the screen
 * through pupil. Answers come back as events, which a Heard collects, so it has to exist before
 * the step that brings the answer. Installing another host in the middle of a test is how the
 * network changes. The picture chooser tests also point HOME at a temporary folder while the
 * chooser opens.
 */
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "engine/text/Label.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/DesktopProgram.h"
#include "navigation/grade/ExitReminder.h"
#include "net/VDataRequest.h"
#include "platform/PlatformUtils.h"
#include "platform/QuillUtils.h"
#include "platform/System.h"
#include "services/OpenUtils.h"
#include "services/WebSceneUtils.h"
#include "services/update/NewVersionPanel.h"
#include "tests/support/EmptySceneTest.h"
#include "tests/support/Heard.h"
#include "tests/support/TestPictures.h"
#include "ui/screen/Opening.h"

namespace qm::test {
namespace {

class DesktopHostTest : public EmptySceneTest {
protected:
    // Passing {} gives an empty optional, hence a host without a simulation, while Simulation{}
    // gives one with its default settings. The two look alike at the call but lead to opposite
    // behaviour, as the tests below show.
    void useDesktop(std::optional<Simulation> simulation, const std::string& network = "wifi") {
        Host::install(std::make_shared<DesktopHost>(DesktopHostOptions{dataPath(), network, std::move(simulation)}));
    }

    // Every tenth of a second for a while, the dialog's pop-in included: no part of its box lies under the host's line.
    void expectTheLineClearOf(const std::string& box, float seconds) {
        for (float waited = 0; waited < seconds; waited += 0.1f) {
            // Both bounds are read afresh in each round, because the box is still moving. They are
            // world bounds, so nodes under different parents can be compared.
            const Rect line = pupil.look("host_toast")->worldBounds();
            for (const Node* part : pupil.look(box)->children()) {
                if (!part->isVisible()) continue;
                EXPECT_FALSE(part->worldBounds().intersects(line))
                    << box << " > " << part->name() << " at " << waited << " s reaches down to "
                    << part->worldBounds().y << ", the line up to " << line.top();
            }
            pupil.wait(0.1f);
        }
    }
};

TEST_F(DesktopHostTest, TheBackKeysLineStandsClearOfTheDialogsOpenWithIt) {
    useDesktop({});
    openPanel<NewVersionPanel>({{"data",
                                 {{"version", "2.0.0"},
                                  {"desc", "1. 新增口算大冒险。"},
                                  {"force_update", true},
                                  {"url", service.origin() + "/files/update/quillmoor-1.1.0.txt"}}}});
    // The line must be on screen before expectTheLineClearOf looks it up, so its text is awaited
    // first.
    pupil.wait(1.3f).back().waitFor("再按一次退出程序");
    expectTheLineClearOf("box", 1);
    pupil.picture("host-update-quit-line");
    VDirector::getInstance()->getCurrentScene()->finishAllPanel();
    // The second half looks for the same name, so the first line has to be gone or it could be
    // measured in place of the new one.
    pupil.waitUntilGone("host_toast");

    // As a back press on home opens it, together with the line.
    const Json reminder{{"title", "喜欢晴岚屋吗"},
                        {"button", "去评价"},
                        {"target", "open_review"},
                        {"html", R"(<div color="#FFF" fontSize="42">学得开心的话，<br/>就给我们一个好评吧！</div>)"}};
    put(makeRef<ExitReminder>(reminder)).named("exit_remind").in(VDirector::getInstance()->getWorldSky());
    pupil.back().waitFor("再按一次退出晴岚屋");
    // Here nothing was waited out between putting up the reminder and pressing back, so the watch
    // is longer and takes in the pop-in.
    expectTheLineClearOf("exit_remind > box", 1.3f);
    pupil.picture("host-exit-reminder-quit-line");
}

TEST_F(DesktopHostTest, ReportsTheDeviceAndTheChosenNetwork) {
    useDesktop({});
    // Kept for comparison after two more hosts have been installed: the id must not change with
    // the host or its network.
    const std::string id = PlatformUtils::getDeviceId();
    EXPECT_FALSE(id.empty());
    EXPECT_TRUE(PlatformUtils::isOnWifi());
    EXPECT_GT(PlatformUtils::getAvailableInternalMemorySize(), 0);
    useDesktop({}, "none");
    EXPECT_TRUE(PlatformUtils::isOffline());
    useDesktop({}, "mobile");
    // Mobile data is the third state, neither Wi-Fi nor offline, so both questions must be
    // answered with no.
    EXPECT_FALSE(PlatformUtils::isOnWifi() || PlatformUtils::isOffline());
    EXPECT_EQ(PlatformUtils::getDeviceId(), id);

    System::setVolumn(35);
    // Beyond the range on purpose: 999 must read back as 255, while the volume of 35 comes back as
    // it was set.
    System::setScreenBrightness(999);
    EXPECT_EQ(System::getVolumn(), 35);
    EXPECT_EQ(System::getScreenBrightness(), 255);
}

// Without a network, as in flight mode, nothing that the app asks for arrives, though the service listens: an update
// that was offered warns of data charges, as off Wi-Fi, and its download then fails. With the network back it works.
TEST_F(DesktopHostTest, WithoutANetworkEveryRequestFails) {
    // A file that the test service really has, as the last fetch proves, so the failures before it
    // come from the network setting alone.
    const std::string package = service.origin() + "/files/update/quillmoor-1.1.0.txt";
    const auto fetched = [&] {
        // Empty until the reply comes, which tells no answer yet from a failed one. The callback
        // writes to this local by reference, so the function must not return before the wait is
        // over.
        std::optional<bool> ok;
        VDataRequest::getInstance()->get(
            package, {}, [&](VDataRequestTask* task) { ok = task->ok; }, this);
        pupil.waitUntil([&] { return ok.has_value(); }, "the reply");
        return *ok;
    };
    const auto environment = [] {
        std::vector<std::string> values;
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy"}) {
            const char* value = std::getenv(name);
            // A marker stands for a variable that is not set, so that setting one to an empty
            // value would show as a change too.
            values.push_back(value ? value : "(unset)");
        }
        return values;
    };
    // Read before the host is installed, so that a change made during the installation would be
    // noticed.
    const auto before = environment();
    useDesktop({}, "none");
    // Workers read the environment while they run, so it is never written.
    EXPECT_EQ(environment(), before);
    // Compared again after the fetch and the download: both must fail without a request reaching
    // the service, not by way of a refusal from it.
    const auto heard = service.requests().size();
    EXPECT_FALSE(fetched());
    openPanel<NewVersionPanel>({{"data", {{"version", "2.0.0"}, {"desc", "1. 新增口算大冒险。"}, {"url", package}}}});
    // The order matters: the warning about the network comes first, and only going on from it
    // starts the download that fails.
    pupil.tap("更新").waitFor("当前网络无Wi-Fi");
    pupil.tap("继续下载").waitFor("更新失败，请重试");
    EXPECT_EQ(service.requests().size(), heard) << "the service heard nothing";

    // The new host is constructed before it is installed in the old one's place. If the old one
    // restored the network as it went, it would undo what the new one had set, and the fetch below
    // would succeed.
    useDesktop({}, "none");
    useDesktop({}, "none");
    EXPECT_FALSE(fetched()) << "a host that takes over from another in flight mode keeps it";
    useDesktop({}, "wifi");
    EXPECT_TRUE(fetched());
}

// The program tells of a glyph that a bitmap font lacks, which the screen shows only as a gap.
TEST_F(DesktopHostTest, TellsOnceOfEachMissingFrame) {
    std::ostringstream told;
    reportMissingPictures(told);
    // The first name comes up twice, so three failed lookups must leave two lines, in the order in
    // which the names were first missed.
    for (const char* frame : {"b_bmfont_4e2d.png", "absent.png", "b_bmfont_4e2d.png"}) {
        EXPECT_EQ(Sprite::createWithFrameName(frame), nullptr);
    }
    EXPECT_EQ(told.str(), "quillmoor: missing b_bmfont_4e2d.png\nquillmoor: missing absent.png\n");
}

TEST_F(DesktopHostTest, WithoutASimulationNothingOutsideSucceeds) {
    useDesktop({});
    // Listening starts before the calls, so that an answer given at once is not lost.
    Heard pay("pay_callback"), share("share_callback"), subscribe("subscribe_callback");
    OpenUtils::wxpay("{}");
    OpenUtils::getInstance()->share("task", {});
    OpenUtils::getInstance()->subscribe("bind_wx");
    EXPECT_FALSE(WebSceneUtils::open("feedback"));
    EXPECT_FALSE(System::openAppstore());
    // The status is asked straight after the start, so the error has to be there without a wait.
    EXPECT_EQ(IseHelper::getInstance()->getStatus(IseHelper::getInstance()->startListen("cat")), IseStatus::Error);
    pupil.step(2);

    // Reading entry 0 with at also demands that an answer came: the app must be told of the
    // failure, not left waiting. The code is -1 here, against -2 for a simulated payment that the
    // user gives up.
    EXPECT_EQ(pay.events.at(0)["errCode"], -1);
    EXPECT_NE(share.messages.at(0)["errCode"], 0);
    EXPECT_NE(subscribe.messages.at(0)["content"]["action"], "confirm");
    EXPECT_FALSE(pupil.sees(HostPrompt::kName));
    // The refused app store call leaves a line on screen, which must also go away by itself.
    pupil.waitFor("桌面版不支持应用商店").waitUntilGone("桌面版不支持");
}

TEST_F(DesktopHostTest, OnlyASimulatedPaymentThatSucceedsReachesTheService) {
    std::vector<Json> payments;
    // The callback fills payments by reference, so the list is declared before the host that
    // reports to it.
    useDesktop(Simulation{.paymentMade = [&](const Json& payData) { payments.push_back(payData); }});
    Heard pay("pay_callback"), resume("sys_app_resume");
    OpenUtils::wxpay(R"({"order": 1})");
    EXPECT_TRUE(pupil.sees("模拟"));
    pupil.picture("host-simulated-payment");
    // The first order is abandoned with the back key and the second is paid, so one run covers
    // both outcomes.
    pupil.back().wait(0.1f);
    OpenUtils::wxpay(R"({"order": 2})");
    pupil.tap("支付成功").wait(0.1f);

    EXPECT_THAT(payments, testing::ElementsAre(Json{{"order", 2}}));
    EXPECT_EQ(pay.events.at(0)["errCode"], -2);
    EXPECT_EQ(pay.events.at(1)["errCode"], 0);
    // One resume for each order: the app is told that it is in front again after a cancelled
    // payment as well.
    EXPECT_EQ(resume.events.size(), 2U);
    EXPECT_FALSE(pupil.sees(HostPrompt::kName));
}

TEST_F(DesktopHostTest, SimulatedPartiesAnswerWhatTheUserPicks) {
    // No callbacks are given, so these answers must work with the defaults of a simulation.
    useDesktop(Simulation{});
    Heard subscribe("subscribe_callback");
    OpenUtils::getInstance()->subscribe("bind_wx");
    pupil.tap("允许");
    EXPECT_EQ(subscribe.messages.at(0)["content"]["action"], "confirm");

    auto* speech = IseHelper::getInstance();
    const int id = speech->startListen("apple");
    pupil.picture("host-simulated-speech");
    EXPECT_EQ(speech->getStatus(id), IseStatus::Listening);
    pupil.tap("还不错");
    // The same id went from listening to ready through the tap alone, and the chosen answer
    // carries the score checked next.
    EXPECT_EQ(speech->getStatus(id), IseStatus::ResultReady);
    EXPECT_THAT(speech->getListenResult(), testing::HasSubstr("3.25"));

    // The page's address is shown without its query, so a token passed in it does not appear on
    // screen.
    EXPECT_TRUE(WebSceneUtils::openUrl("", "https://site.example/page?token=secret"));
    EXPECT_TRUE(pupil.sees("https://site.example/page"));
    EXPECT_FALSE(pupil.sees("secret"));
}

// It pages both ways, shows a long name by its beginning and its end, and comes back where it was left.
TEST_F(DesktopHostTest, ThePictureChooserWalksFoldersAndPages) {
    useDesktop({});
    // Eleven pictures and the three folders made below are fourteen entries, which fill two pages.
    // The text file must not be listed.
    for (const char letter : std::string("abcdefghijk"))
        files::writeAtomically(temporary.path("Pictures/") + letter + ".png", "");
    files::writeAtomically(temporary.path("Pictures/notes.txt"), "");
    // The extension is in capitals, so the chooser has to accept it whatever its case.
    files::writeAtomically(temporary.path("Pictures/暑假/海边.JPG"), "");
    struct LongName {
        std::string name, begins, ends;
    };
    const LongName longNames[] = {
        {"2025年暑假和爷爷奶奶一起去青岛海边看日出拍的照片还有沙滩上的小螃蟹", "📁 2025年", "小螃蟹"},
        {"summer_holiday_with_grandparents_at_the_seaside_2025", "📁 summer", "2025"}};
    for (const auto& [name, begins, ends] : longNames) {
        files::writeAtomically(temporary.path("Pictures/") + name + "/1.png", "");
    }
    // Copied into a string at once, because the setenv below may invalidate what getenv returned.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
    setenv("HOME", temporary.path().c_str(), 1);
    QuillUtils::chooseAvatar(PictureSource::Camera);
    // HOME is put back as soon as the chooser is open, so the rest of the test runs with the real
    // one.
    setenv("HOME", home.c_str(), 1);

    Heard chosen("choose_avatar");
    pupil.picture("host-picture-chooser");
    EXPECT_FALSE(pupil.sees("上一页"));
    pupil.tap("下一页");
    EXPECT_FALSE(pupil.sees("notes.txt") || pupil.sees("下一页"));
    for (const auto& [name, begins, ends] : longNames) {
        const auto* caption = pupil.look<Label>(begins);
        EXPECT_EQ(caption->getLineCount(), 1) << name;
        // The caption must fit inside its parent on one line, which is why the middle of the name
        // is given up and both ends are kept.
        EXPECT_LT(caption->width(), caption->parent()->width()) << name;
        EXPECT_THAT(caption->getString(), testing::AllOf(testing::StartsWith(begins), testing::EndsWith(ends)));
    }
    pupil.picture("host-picture-chooser-long-names");
    pupil.tap("上一页").waitFor("a.png");
    EXPECT_FALSE(pupil.sees("上一页"));
    // A file that is no picture is handed over as it is, for the app to refuse.
    pupil.tap("下一页").tap("暑假").tap("海边.JPG");
    pupil.waitUntil([&] { return !chosen.events.empty(); }, "the answer");
    EXPECT_THAT(chosen.events,
                testing::ElementsAre(Json{{"extra", temporary.path("Pictures/暑假/海边.JPG")}, {"code", 0}}));

    // HOME is the real one again, so only the remembered folder can lead back to this place.
    QuillUtils::chooseAvatar(PictureSource::Album);
    pupil.waitFor("海边.JPG");
    EXPECT_TRUE(pupil.sees(temporary.path("Pictures/暑假")));
    pupil.tap("取消");
    // A folder that has gone leaves the pictures folder.
    std::filesystem::remove_all(temporary.path("Pictures/暑假"));
    // HOME is needed once more, since the remembered folder is gone and the pictures folder is
    // looked for afresh.
    setenv("HOME", temporary.path().c_str(), 1);
    QuillUtils::chooseAvatar(PictureSource::Album);
    setenv("HOME", home.c_str(), 1);
    pupil.waitFor("a.png");
}

// A landscape photo is handed over as its middle square, which fills the app's round frame as a phone's chooser
// does with what the user framed.
TEST_F(DesktopHostTest, ThePictureChooserHandsOverTheMiddleSquareOfAPhoto) {
    useDesktop({});
    const std::string photo = temporary.path("Pictures/sea.png");
    files::makeDirectories(temporary.path("Pictures"));
    // Red, green and blue thirds; the middle square runs from x 280 to 1000.
    ASSERT_TRUE(paintImage(1280, 720, [](int x, int) {
                    return x < 440 ? Color{220, 0, 0} : x < 840 ? Color{0, 200, 0} : Color{0, 0, 230};
                }).saveToFile(photo));
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
    setenv("HOME", temporary.path().c_str(), 1);
    QuillUtils::chooseAvatar(PictureSource::Album);
    setenv("HOME", home.c_str(), 1);

    Heard chosen("choose_avatar");
    pupil.tap("sea.png").waitUntil([&] { return !chosen.events.empty(); }, "the answer");
    const std::string square = chosen.events.at(0)["extra"].asString();
    // The photo itself must not be handed over, so the square has a path of its own.
    EXPECT_NE(square, photo);
    Image picture;
    ASSERT_TRUE(picture.initWithFile(square));
    const int side = picture.getWidth();
    EXPECT_EQ(picture.getHeight(), side);
    EXPECT_GE(side, 512);
    const auto strongest = [&](float across) {
        const Color color = picture.pixelAt(static_cast<int>(across * side), side / 2);
        // The thirds peak at 220, 200 and 230 with the other channels at 0, so a limit of 150
        // leaves room for small changes from scaling or compression. The question mark makes an
        // unclear colour fail.
        return color.r > 150 ? 'r' : color.g > 150 ? 'g' : color.b > 150 ? 'b' : '?';
    };
    // In a square of 720 the samples fall at x 316, 640 and 964 of the photo: red, green and blue.
    // A square cut from the left edge would have its last sample at 684, which is green.
    EXPECT_EQ((std::string{strongest(0.05f), strongest(0.5f), strongest(0.95f)}), "rgb");
}

}  // namespace
}  // namespace qm::test
