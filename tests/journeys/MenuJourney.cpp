/*
 * Drives the home menu through a pupil's taps and checks what the screen then shows, in an app
 * that is logged in but launched without its scenes. Server items reach the player through receive
 * and its two wrappers, mostly before MenuHost opens, so that the menu finds them waiting; send
 * raises the app's own events directly. The mode in a scene's intent selects the form of the menu.
 * The tests follow the news ticker and the coin bar, the mail button, and a red envelope that has
 * to wait behind an update panel.
 */
#include "base/Text.h"
#include "data/player/Player.h"
#include "engine/scene/Stage.h"
#include "framework/VEventDispatcher.h"
#include "navigation/menu/MenuFragment.h"
#include "rewards/envelope/QiangHongBaoPanel.h"
#include "services/update/NewVersionPanel.h"
#include "tests/support/Journey.h"
#include "ui/screen/Opening.h"
#include "ui/screen/Pictures.h"

namespace qm::test {
namespace {

class MenuHost : public VScene {
    void willEnter() override {
        putBackdrop("home_bg.png").in(root);
        MenuFragment::addTo(this, static_cast<MenuFragment::Mode>(intent["mode"].asInt()))->flyIn();
    }
};

// The menu on its own, fed with items as a reply would bring them.
class FamilyJourney : public Journey {
protected:
    FamilyJourney() {
        launchWithoutScenes();
        logIn();
        Player::me()->onlineResume();
    }

    void receive(const char* type, const Json& data) {
        // The type doubles as the key, and the expiry lies ten minutes ahead of the test's clock,
        // far beyond the waits of a few seconds below.
        const Json item{{"type", type}, {"key", type}, {"data", data}, {"expire", clock.seconds() + 600}};
        Player::me()->dealServerData({{"data", {{"user_id", demo::kDemoUserId}, {"items", Json::array({item})}}}});
    }
    void receiveMail(int unread) { receive("messages", {{"unreads", unread}, {"messages", Json::array()}}); }
    void receiveCountdown(int seconds) {
        const Json activity{{"stage", "open"}, {"condition", {{"type", "online"}, {"duration", seconds}}}};
        receive("pocket", {{"remains", 2}, {"enable_open", 1}, {"auto_display", true}, {"activity", activity}});
    }
    static void send(const char* event, const Json& data = {}) {
        VEventDispatcher::getInstance()->dispatchEvent(event, data);
    }
};

TEST_F(FamilyJourney, TheTickerResumesInTheNextSceneAndAnAwardRollsTheBarUp) {
    receiveMail(3);
    receiveCountdown(3600);
    receive("rolling", Json::parse(R"({"speed": 0, "next_request_time": 9000000000, "news": [
        {"id": 1, "content": "<div fontSize=\"38\">第一条：商城上新啦</div>"}, {"id": 2, "content": "第二条 <不是标记"}]})"));
    openScene<MenuHost>();
    EXPECT_EQ(pupil.read("countdown"), "60:00后领取");
    pupil.tap("menu").tap("more").wait(1.5f).picture("menu-open");
    // The white of a button's caption, below its icon: tall enough to read in a window as narrow as 900 pixels.
    for (const char* button : {"set", "help"}) {
        const Rect tile = pupil.look(button)->worldBounds();
        const float pixel = 1 / Stage::getInstance()->pixelsPerUnit();
        // The bounds start inverted, lowest at the top edge and highest at the bottom, so a tile
        // without any white yields a negative difference and fails the check. Rows are scanned one
        // screen pixel apart.
        float lowest = tile.top(), highest = tile.y;
        for (float y = tile.y + tile.height * 0.05f; y < tile.y + tile.height * 0.47f; y += pixel) {
            for (float x = tile.x + tile.width * 0.2f; x < tile.right() - tile.width * 0.2f; x += tile.width / 40) {
                const Color color = pupil.colorAt({x, y});
                if (color.r < 240 || color.g < 240 || color.b < 240) continue;
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
        }
        EXPECT_GE(highest - lowest, 24) << button;
    }

    EXPECT_TRUE(pupil.sees("第一条"));
    const float leftAt = pupil.look("第二条 <不是标记")->x();
    openScene<MenuHost>({{"mode", 2}});
    EXPECT_NEAR(pupil.look("第二条")->x(), leftAt, 6);
    EXPECT_FALSE(pupil.sees("menu") || pupil.sees("email_btn") || pupil.sees("hongbao"));
    pupil.waitUntilGone("rolling");

    // The lock comes before the profile grows, so the bar stays at 6800 despite the 200 new coins.
    // A second after the award the bar is halfway through its 150, at 6800 + 75 = 6875; later it
    // shows the profile's 6800 + 200 = 7000.
    send("menu_lock_change");
    Player::me()->addProfile(0, 200, 0, 0);
    send("reset_profile");
    EXPECT_EQ(pupil.read("coins"), "6800");
    send("menu_award", {{"coins", 150}, {"exps", 20}});
    send("menu_unlock_change");
    pupil.wait(1).picture("menu-award");
    EXPECT_NEAR(toInt(pupil.read("coins")), 6875, 5);
    EXPECT_TRUE(pupil.sees("+20"));
    EXPECT_EQ(pupil.wait(1.1f).read("coins"), "7000") << "after the hold the bar follows the profile";
}

TEST_F(FamilyJourney, MailThatArrivesWhileItsButtonFliesAwayBringsItBack) {
    receiveMail(1);
    openScene<MenuHost>();
    pupil.waitFor("email_btn").wait(1);
    receiveMail(0);
    // Short enough that the button is still leaving when the next mail comes.
    pupil.wait(0.8f);
    receiveMail(2);
    EXPECT_EQ(pupil.wait(3).read("email_btn"), "2");
    receiveMail(0);
    pupil.waitUntilGone("email_btn");
}

TEST_F(FamilyJourney, TheRedEnvelopeOpensByItselfOnceButNeverOverAForcedUpdate) {
    receiveCountdown(3);
    openScene<MenuHost>();
    pupil.waitFor("countdown");
    openPanel<NewVersionPanel>({{"data", {{"version", "2.0"}, {"force_update", true}}}});
    // The countdown of 3 seconds runs out within these 6, while the update panel is still up. The
    // envelope may show itself after that panel has finished.
    pupil.wait(6);
    awaitPanel<NewVersionPanel>()->finish();

    awaitPanel<QiangHongBaoPanel>()->finish();
    // Time for a second envelope to appear; the scene being in the foreground shows that none did.
    pupil.wait(3);
    EXPECT_TRUE(VDirector::getInstance()->getCurrentScene()->isInForground());
}

}  // namespace
}  // namespace qm::test
