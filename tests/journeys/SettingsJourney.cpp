// The settings, profile editing and phone binding.

#include <algorithm>
#include <filesystem>

#include "account/login/PhoneBindPanel.h"
#include "account/login/PhoneLoginPanel.h"
#include "account/login/VcBoxInput.h"
#include "account/settings/DebugInfoPanel.h"
#include "account/settings/PersonalEditPanel.h"
#include "account/settings/SettingPanel.h"
#include "base/Digest.h"
#include "engine/io/Files.h"
#include "engine/io/UserDefaults.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Stage.h"
#include "hosts/desktop/BuildPaths.h"
#include "navigation/grade/NavigationScene.h"
#include "navigation/home/HomeScene.h"
#include "platform/host/HostCallbacks.h"
#include "services/screen/ScreenKit.h"
#include "tests/support/Keypad.h"
#include "tests/support/Road.h"
#include "tests/support/TestPictures.h"
#include "ui/images/VImage.h"
#include "ui/text/VTextField.h"
#include "ui/text/VTextFieldInner.h"

namespace qm::test {
namespace {

using demo::Fault;

// Two pupils appear here: the one of startSignedIn, who has a phone account, and an older account,
// kOldUserId, that has yet to bind a phone.
class CommunityJourney : public Road {
protected:
    void openSettings() {
        openMenuEntry("set");
        awaitPanel<SettingPanel>();
    }
    // The login is written into the defaults before the launch, so the app starts signed in and
    // passes no login page. The nickname contains markup characters, which a label has to show as
    // they are.
    void startAsSocialPupil() {
        service.editUser([](Json& user) { user.at("profile").at("nickname") = "<b>&老朋友"; }, kOldUserId);
        UserDefaults::getInstance()->setString("gs_anony", demo::kOldAccount);
        UserDefaults::getInstance()->setString("gs_pass", demo::kOldPassword);
        UserDefaults::getInstance()->setInt("login_uid", kOldUserId);
        launch();
        awaitNavigation();
    }
    // Once resend shows, the service has made a code for this number; looked up earlier, there
    // might be none yet.
    void submitCodeFor(const std::string& phone) {
        pupil.tap("ident_btn").waitFor("resend");
        dial(pupil, service.smsCode(phone)).tap("confirm");
    }
    // Watches pack 11, the chapter that both download tests use.
    void awaitPack(PackageStatus status) {
        pupil.waitUntil([=] { return Player::me()->getDownloadInfo(11)["status"] == int{status}; }, "the pack");
    }
    // Searches the bytes of each file below the app's data directory; one that cannot be read
    // counts as empty. The text must not be empty, since that would be found everywhere.
    std::vector<std::string> filesHolding(const std::string& text) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataPath())) {
            if (files::read(entry.path()).value_or("").find(text) != std::string::npos) found.push_back(entry.path());
        }
        return found;
    }

    static constexpr int kOldUserId = 1002;
};

// A photo of a phone's camera, 12 MP in 16:9, shows as the avatar that it will be, decoded off the main thread no
// larger than it is shown. Its sensor's grain makes it as many megabytes as a camera's JPEG is.
TEST_F(CommunityJourney, APhotoOfAPhonesCameraIsPickedAsTheAvatar) {
    const std::string photo = dataPath("IMG_0001.jpg");
    paintImage(4608, 2592, [](int x, int y) {
        // Noise computed from the pixel's place is the same on every run, yet differs between
        // neighbours, which keeps the JPEG from shrinking below the size asserted further down.
        // The products are unsigned, so they wrap around where an int would overflow.
        std::uint32_t grain = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
        grain = (grain ^ grain >> 13) * 0x5bd1e995u;
        const auto noisy = [&](int value, int shift) {
            // Seven bits less 64 give -64 to 63, so 230 becomes 166 to 293 before it is cut at
            // 255. The shifts 0, 8 and 16 give each channel bits of its own.
            return static_cast<std::uint8_t>(std::clamp(value + static_cast<int>(grain >> shift & 127) - 64, 0, 255));
        };
        // Measured from the middle of the picture, half of 4608 and of 2592, so the disc of radius
        // 900 marks the centre and shows in the pictures how the avatar is cut.
        const int dx = x - 2304, dy = y - 1296;
        if (dx * dx + dy * dy < 900 * 900) return Color{noisy(230, 0), noisy(196, 8), noisy(64, 16)};
        return Color{noisy(90 + y / 40, 0), noisy(160 + y / 40, 8), noisy(225, 16)};
    }).saveToFile(photo);
    ASSERT_GT(std::filesystem::file_size(photo), 6'000'000u);
    startSignedIn();
    openSettings();
    pupil.tap("edit").tap("change").tap("ava_camera");
    host::onPictureChosen(0, photo);
    const Node* picked = pupil.waitFor("picked").look<Node>("picked");
    ASSERT_TRUE(picked);
    const auto* picture = dynamic_cast<const Sprite*>(picked->children().back().get());
    ASSERT_TRUE(picture && picture->getSpriteFrame());
    const Texture* texture = picture->getSpriteFrame()->getTexture();
    // As wide as 115 units show it, its height in proportion.
    const float shown = 115 * Stage::getInstance()->pixelsPerUnit();
    // The height, the shorter side, is what comes to 115 units. At 2 pixels per unit the texture
    // is 230 high and 230 * 4608 / 2592, about 409, wide. A larger one would mean that the photo
    // was decoded in full.
    EXPECT_NEAR(texture->getPixelsHigh(), shown, 2);
    EXPECT_NEAR(texture->getPixelsWide(), shown * 4608 / 2592, 3);
    // The sprite is 115 units wide although its texture is wider than that.
    EXPECT_NEAR(picture->bounds().width, 115, 0.5f);
    pupil.wait(1).picture("account-edit-photo");

    // Saved, it comes back from the service as the profile's avatar, which the settings show as the pupil chose it.
    pupil.tap("save");
    awaitPanel<SettingPanel>();
    const std::string avatar = Player::me()->getProfile()["avatar"].asString();
    EXPECT_NE(avatar.find("uploads/"), std::string::npos);
    // Goes through the tree depth first and returns the first image with the avatar's address. The
    // function calls itself, which needs a named type, hence std::function and the capture by
    // reference.
    const std::function<const VImage*(const Node&)> shownAvatar = [&](const Node& node) -> const VImage* {
        if (const auto* image = dynamic_cast<const VImage*>(&node); image && image->getUrl() == avatar) return image;
        for (const auto& child : node.children()) {
            if (const auto* found = shownAvatar(*child)) return found;
        }
        return nullptr;
    };
    const auto awaitShownAvatar = [&](const char* what) {
        pupil.waitUntil(
            [&] {
                // Each look starts again at the root, because the restart below leaves no earlier
                // node to hold on to. The address alone is not enough: the picture counts as shown
                // once the image has a single child and that is a sprite.
                const VImage* image = shownAvatar(*Stage::getInstance()->root());
                return image && image->children().size() == 1 &&
                       dynamic_cast<const Sprite*>(image->children()[0].get());
            },
            what);
    };
    awaitShownAvatar("the new avatar");
    pupil.wait(1).picture("account-settings-photo");

    // The service keeps it: started again, the app shows the same picture.
    restart();
    openSettings();
    EXPECT_EQ(Player::me()->getProfile()["avatar"].asString(), avatar);
    awaitShownAvatar("the avatar after a restart");
}

TEST_F(CommunityJourney, NicknameAvatarAndPasswordAreChangedAndOnlyTheNewPasswordSignsIn) {
    startSignedIn();
    openSettings();
    pupil.wait(1.3f).picture("account-settings");
    pupil.tap("edit");
    // Opened for the first time, the empty field shows the pupil's nickname in the placeholder's colour.
    const Label* shown = pupil.look<VTextField>("nickname_editor")->getInner()->getLabel();
    EXPECT_EQ(shown->getString(), Player::me()->getProfile()["nickname"].asString());
    EXPECT_FALSE(shown->getString().empty());
    EXPECT_EQ(shown->getTextColor(), (Color{209, 147, 74, 255}));
    pupil.wait(1.3f).picture("account-edit-first");
    pupil.tap("save");
    // The nickname in the placeholder must not be taken for something typed, so saving an
    // untouched panel sends nothing.
    EXPECT_TRUE(service.actions("set_profile").empty());

    // What was typed and picked outlasts a second visit to the chooser.
    const std::string photo = buildPaths::demoFiles() + "/accounts/eldest.png";
    pupil.tap("edit_area").type("晴天娃娃").tap("change").tap("ava_picture").picture("account-avatar-source");
    host::onPictureChosen(0, photo);
    pupil.waitFor("picked").tap("change").tap("ava_camera");
    // A code other than 0 and no path: the camera was left without a photo. The picture chosen
    // before has to stay.
    host::onPictureChosen(1, "");
    pupil.waitFor("picked").picture("account-edit");
    EXPECT_EQ(pupil.look<VTextField>("nickname_editor")->getString(), "晴天娃娃");
    pupil.tap("save").waitFor("昵　称：晴天娃娃").wait(1.3f).picture("account-settings-edited");
    // The search is for the photo's entire content, so exactly one full copy may lie in the app's
    // data.
    EXPECT_EQ(filesHolding(*files::read(photo)).size(), 1) << "the avatar, downloaded again";
    EXPECT_EQ(host.tracked("settings").size(), 1);

    pupil.tap("change_password");
    // Fills three boxes of eight in one go, the old password and the new one twice; the keypad
    // moves on when a box is full.
    dial(pupil, "000000008765432187654321").picture("account-change-password");
    pupil.tap("confirm").waitFor("旧密码不正确");
    // 24 backspaces empty all three boxes, from the last back to the first.
    dial(pupil, std::string(24, '\b').append("123456788765432187654321")).tap("confirm").waitFor("密码修改成功");
    openSettings();
    pupil.tap("logout");
    awaitScene<HomeScene>();

    pupil.tap("login");
    dial(pupil, "1380013800012345678").tap("confirm").waitFor("密码不正确");
    // Eight backspaces clear the password and leave the phone number in its box.
    dial(pupil, std::string(8, '\b').append("87654321")).tap("confirm");
    awaitNavigation();
    EXPECT_EQ(Player::me()->getProfile()["nickname"], "晴天娃娃");
    // Quitting first lets what the app writes on its way out reach the disk before the search.
    quit();
    for (const std::string password : {"12345678", "87654321"}) {
        // The service is sent the MD5 in place of the password, so on the disk the MD5 would give
        // away as much as the password itself.
        EXPECT_TRUE(filesHolding(MD5(password).toStr()).empty());
        EXPECT_TRUE(filesHolding(password).empty());
    }
}

TEST_F(CommunityJourney, AnOlderAccountBindsAPhone) {
    startAsSocialPupil();
    openSettings();
    pupil.waitFor("box > avatar");
    EXPECT_FALSE(pupil.sees("edit"));
    pupil.tap("box > avatar").waitFor("vantoinfo").wait(0.5f).picture("account-settings-social");
    // The message has to go by itself within 4.5 seconds.
    pupil.waitUntilGone("vantoinfo", 4.5f).back();

    openPanel<PhoneBindPanel>({{"from", "start_bind"}});
    pupil.waitFor("亲爱的<b>&老朋友：").wait(1.3f).picture("account-bind-notice");
    pupil.tap("去绑定");
    dial(pupil, demo::kDemoPhone);
    submitCodeFor(demo::kDemoPhone);
    // The number belongs to another account, which shows after its code was accepted. Going on
    // empties the box for a different number.
    pupil.waitFor("已经绑定了其他账号").wait(1.3f).picture("account-bind-used");
    pupil.tap("继续绑定");
    EXPECT_EQ(pupil.look<VcBoxInput>("phone")->val(), "");

    // Lets the wait for another code run out, which the first number began.
    clock.advance(60);
    dial(pupil, "13600001111").picture("account-bind");
    submitCodeFor("13600001111");
    dial(pupil.waitFor("设置密码"), "1357135713571357").tap("完成绑定").waitUntilGone("设置密码");
    // Binding changes how the pupil signs in, not who it is: the id and the coins stay the same.
    EXPECT_EQ(Client::currentUserId(), kOldUserId);
    EXPECT_EQ(Client::currentUserType(), "phone");
    EXPECT_EQ(Player::me()->getProfile()["coins"], 300);
}

TEST_F(CommunityJourney, AForcedBindingCannotBeLeft) {
    service.editContent("settings", [](Json& settings) { settings.at("force_phbind") = true; });
    startAsSocialPupil();
    // The settings arrive after the start, and a panel opened earlier would not yet know that the
    // binding is forced.
    pupil.waitUntil([] { return Settings::getInstance()->isTrue("force_phbind"); }, "the settings");
    openPanel<PhoneBindPanel>();
    // The pause gives the panel time to close, so the check after it would notice if going back
    // had worked.
    pupil.tap("去绑定").waitFor("ident").back().wait(1.3f);
    EXPECT_TRUE(pupil.sees("ident"));
    EXPECT_FALSE(pupil.sees("container > close"));
}

TEST_F(CommunityJourney, TheOwnPasswordIsResetByACode) {
    startSignedIn();
    openSettings();
    service.addFault(Fault::status(503).on("resetpwd_info").once());
    pupil.tap("change_password").tap("forgot").waitFor("系统错误");
    // The failure must leave the scene in front again, otherwise the menu could not take the next
    // tap.
    EXPECT_TRUE(VDirector::getInstance()->getCurrentScene()->isInForground());

    openSettings();
    pupil.tap("change_password").tap("forgot").waitFor("重置密码");
    // The backspace must change nothing, since the number is the account's own and fixed on this
    // page.
    dial(pupil, "\b");
    EXPECT_EQ(pupil.look<VcBoxInput>("phone")->val(), demo::kDemoPhone);
    submitCodeFor(demo::kDemoPhone);
    dial(pupil.waitFor("设置密码"), "1357135713571357").tap("确定修改").waitFor("密码修改成功");
    EXPECT_EQ(service.actions("resetpwd_code").at(0).param("pwd"), MD5("13571357").toStr());
}

TEST_F(CommunityJourney, LoggingOutSendsTheRecordsFirstAndAsksBeforePacksAreLost) {
    startSignedIn();
    openProduct("小学数学");
    pupil.tap("chapter_11 > btn").tap("继续下载");
    awaitPack(PACKAGE_FINISHED);
    openSettings();
    host.setNetwork("NONE");
    // Without a network the logout stops here, before it asks about the packs.
    pupil.tap("logout").waitFor("网络未连接");

    host.setNetwork("Wifi");
    // Not limited to once, so each attempt fails until the faults are cleared. The note added next
    // is the record that must not get lost.
    service.addFault(Fault::status(503).on("sync_data"));
    Player::me()->addLog("note", Json{{"n", 1}});
    pupil.tap("logout").waitFor("将删除你已缓存的全部内容").wait(3).picture("account-confirm-logout");
    pupil.tap("confirm").waitFor("网络连接失败");
    // Logging out now would lose the unsent note, so the pupil stays signed in.
    EXPECT_TRUE(Client::hasPlayer());

    service.clearFaults();
    pupil.tap("logout").tap("confirm");
    awaitScene<HomeScene>();
    EXPECT_FALSE(Client::hasPlayer());
    // The note arrives once, although sending it was tried more than once.
    EXPECT_EQ(service.records("note").size(), 1);
}

TEST_F(CommunityJourney, TheCacheIsClearedWhileAPackDownloads) {
    startSignedIn();
    openProduct("小学数学");
    service.addFault(Fault::stallAfter(20000).on(".mp4"));
    pupil.tap("chapter_11 > btn").tap("继续下载");
    awaitPack(PACKAGE_DOWNLOADING);
    openSettings();
    pupil.tap("clear_cache").wait(1.3f).picture("account-confirm-clear");
    pupil.tap("confirm").waitFor("清除缓存成功");
    // The stall is lifted after the clearing, so a download that was not stopped would go on and
    // has two seconds to leave a file behind.
    service.clearFaults();
    awaitNavigation();
    pupil.wait(2);
    EXPECT_EQ(Player::me()->getDownloadInfo(11)["status"], int{PACKAGE_NONE});
    // These letters stand near the beginning of an MP4 file, so a partial download is found as
    // well.
    EXPECT_TRUE(filesHolding("ftypisom").empty()) << "a video or a part of one";
}

TEST_F(CommunityJourney, TheSettingsSwitchSoundAndGradeAndHideTheDiagnostics) {
    startSignedIn();
    openSettings();
    pupil.tap("st_music").tap("st_bgm").tap("contact");
    EXPECT_FALSE(AudioManager::getInstance()->isEffectOn());
    EXPECT_TRUE(AudioManager::getInstance()->isBackgroundMusicOn()) << "it starts off";
    // Plays the host's answer when WeChat is missing; the text in extra is shown as it is.
    VMessage::getInstance()->dispatch("share_callback",
                                      {{"errCode", -3}, {"tag", "friend"}, {"extra", "没有安装微信"}});
    pupil.waitFor("没有安装微信");

    const auto tapTitle = [&](int times) {
        for (int i = 0; i < times; ++i) pupil.tapAt({kMiddleX, middleY() + 360}).wait(0.1f);
    };
    // Five quick taps open the diagnostics. Four, a pause of 0.6 seconds and four more do not,
    // since the pause starts the count again; one further tap makes the second run five.
    tapTitle(4);
    pupil.wait(0.6f);
    tapTitle(4);
    EXPECT_FALSE(pupil.sees("debug panel"));
    tapTitle(1);
    pupil.waitFor("userId: 1001").wait(2).picture("account-diagnostics");
    // The test writes the log itself, so the words to look for are known.
    files::writeAtomically(dataPath("curl_log.txt"), "a line of the log");
    pupil.tap("网络日志").waitFor("a line of the log").tap("清除日志").back().back();
    EXPECT_FALSE(files::isFile(dataPath("curl_log.txt")));

    EXPECT_FALSE(pupil.waitFor("grade_20").sees("grade_10"));
    // The first tap fails and must leave the entry usable, as the second tap on it changes the
    // grade.
    service.addFault(Fault::status(503).on("set_grade").once());
    pupil.tap("grade_20").waitFor("系统错误").tap("grade_20").waitFor("初中数学");
    EXPECT_EQ(Player::me()->getGradeId(), 20);
}

}  // namespace
}  // namespace qm::test
