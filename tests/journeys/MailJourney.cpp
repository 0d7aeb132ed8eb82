/*
 * Follows the mail from the bubble through the list and a letter to the place its button leads to,
 * and plays the news effects that run before the list opens. The fixture signs the pupil in to the
 * demo service. sync() changes the user there and has the app fetch the result, while
 * replaceMail() puts letters straight into the player's data. The tests then read the bubble's
 * count, the player's unread letters and the records that reached the service, many of them
 * starting from the same four unread letters.
 */
#include "base/Text.h"
#include "community/board/BoardPanel.h"
#include "community/board/ThumbUpLogPanel.h"
#include "community/messages/MessageAutoPanel.h"
#include "community/messages/MessageDetailPanel.h"
#include "community/messages/MessageListPanel.h"
#include "data/player/Player.h"
#include "engine/input/Input.h"
#include "exercise/homework/HomeworkListPanel.h"
#include "mall/MallPanel.h"
#include "navigation/stages/CategoryScene.h"
#include "navigation/stages/StageScene.h"
#include "tests/support/Road.h"
#include "ui/containers/VuiScrollView.h"
#include "ui/screen/Opening.h"

namespace qm::test {
namespace {

class CommunityJourney : public Road {
protected:
    CommunityJourney() { startSignedIn(); }

    // The list must be open or about to open, and the letter is left open on return. The wait
    // gives the list time to settle before it is scrolled.
    void openLetter(const std::string& title) {
        awaitPanel<MessageListPanel>();
        pupil.wait(1.3f).scrollTo(title).tap(title);
        awaitPanel<MessageDetailPanel>();
    }
    // The service takes a new look at the pupil, and the app fetches its mail.
    void sync(const std::function<void(Json& user)>& change) {
        service.editUser(change);
        bool done = false;
        // The callback writes to a local variable, so the wait below must not be dropped: it keeps
        // `done` alive until the reply is in.
        Player::me()->syncToServer(
            "test", [&](bool, const std::string&) { done = true; }, this, true);
        pupil.waitUntil([&] { return done; });
    }
    // Replaces the whole mail without a fetch; `messages` has to be a JSON array of letters.
    static void replaceMail(const char* messages) {
        Player::me()->editData("messages") = {{"messages", Json::parse(messages)}};
    }
    void awaitNoPanel(float patience = Pupil::kPatience) {
        pupil.waitUntil([] { return !VDirector::getInstance()->getCurrentScene()->getCurrentPanel(); },
                        "the panel to close", patience);
    }
};

TEST_F(CommunityJourney, CollectedCoinsFlyToTheBarAndRollItUp) {
    pupil.tap("email_btn").waitFor("你已退出灵鹿部落").wait(1.5f).picture("community-quit-clan");
    pupil.waitUntilGone("effect");
    EXPECT_EQ(pupil.read("email_btn"), "3");
    // The effect has been played, so this second tap leads to the mail list instead.
    pupil.tap("email_btn").wait(2).picture("community-mail");

    openLetter("见面礼");
    pupil.wait(2).picture("community-letter-gift");
    for (const char* slot : {"gemBg", "coinBg"}) {
        const Rect box = pupil.look(slot)->worldBounds();
        // The number has to end more than 10 short of the slot's right edge, so a long one cannot
        // run out of its box.
        EXPECT_LT(pupil.look(std::string(slot) + "num")->worldBounds().right(), box.right() - 10) << slot;
    }
    // Only one request fails. The first tap has to report it and leave the gift to be collected,
    // and the second tap then goes through.
    service.addFault(demo::Fault::status(503).on("act.php").once());
    pupil.tap("get").waitFor("系统错误").wait(4);
    pupil.tap("get").waitFor("已领取");
    EXPECT_EQ(pupil.read("coins"), "6800") << "the bar waits for the coins to land";
    pupil.wait(0.9f).picture("community-letter-collect");
    // The gift is 500 coins, from 6800 to 7300. A value strictly between the two, 0.9 + 0.5 s
    // later, shows that the bar rolls up rather than jumps.
    EXPECT_GT(toInt(pupil.wait(0.5f).read("coins")), 6800);
    EXPECT_LT(toInt(pupil.read("coins")), 7300);
    EXPECT_EQ(pupil.wait(5).read("coins"), "7300");
    EXPECT_EQ(pupil.read("gems"), "130");

    pupil.back();
    // Opened afresh, the letter must remember that it was collected and offer neither the button
    // nor the coins.
    openLetter("见面礼");
    pupil.waitFor("已领取");
    EXPECT_FALSE(pupil.sees("get") || pupil.sees("spriteCoin"));
}

// A letter read while its record cannot go stays read when the mail is fetched before the record arrives.
TEST_F(CommunityJourney, ALetterReadOfflineStaysReadThroughAFetchOfTheMail) {
    ASSERT_EQ(pupil.waitFor("email_btn").read("email_btn"), "4");
    // Only the sending of records fails, so the mail itself can still be fetched below.
    service.addFault(demo::Fault::status(503).on("sync_data"));
    openMenuEntry("mail");
    openLetter("快来加入我们的班级");
    pupil.back().back().wait(1);
    // The letter counts as read on the device, 4 less 1, though the service has not heard of it.
    ASSERT_EQ(Player::me()->getUnreads(), 3);
    bool fetched = false;
    Player::me()->preload(
        {{"type", "messages"}}, [&](bool, const std::string&) { fetched = true; }, this, true);
    pupil.waitUntil([&] { return fetched; }, "the mail");
    // The fetched mail still has the letter as unread, so a plain overwrite would bring the count
    // back to 4.
    EXPECT_EQ(Player::me()->getUnreads(), 3);
    EXPECT_EQ(pupil.read("email_btn"), "3");

    service.clearFaults();
    // The empty change leaves the user as it is; the sync is there to send the waiting record,
    // after which nothing may be left to send.
    sync([](Json&) {});
    EXPECT_EQ(Player::me()->getUnreads(), 3);
    EXPECT_FALSE(Player::me()->hasSyncData());
}

TEST_F(CommunityJourney, EachLettersButtonLeadsWhereItSays) {
    openMenuEntry("mail");
    openLetter("想你啦");
    EXPECT_EQ(Player::me()->getUnreads(), 4) << "it stays unread until it is answered";
    pupil.tap("王者归来");
    awaitPanel<BoardPanel>();
    pupil.waitFor("row_1001").back();

    openLetter("加入我们的班级");
    pupil.wait(2).picture("community-letter");
    // Of the four unread letters, the clan's was answered by its button, the news of leaving was
    // withdrawn, and this one has just been read.
    EXPECT_EQ(Player::me()->getUnreads(), 1) << "the gift; back in the clan, the news of leaving it was taken back";
    pupil.tap("去排行榜");
    awaitPanel<BoardPanel>();
    pupil.back();

    openLetter("新的作业");
    pupil.tap("立即查看");
    awaitPanel<HomeworkListPanel>();
    pupil.back();
    openLetter("头像框");
    pupil.tap("立即去换");
    EXPECT_EQ(awaitPanel<MallPanel>()->intent["target"], 1);
    pupil.back();
    openLetter("点赞了");
    pupil.tap("去看看");
    awaitPanel<ThumbUpLogPanel>();
    pupil.back();

    openLetter("学习报告");
    pupil.tap("查看报告").back();
    // This button and the next lead out of the app, so no panel can be awaited. The calls that the
    // host recorded are counted instead, one for each.
    EXPECT_EQ(host.calls(host::webscene::kOpen).size(), 1);
    openLetter("家长助手");
    pupil.tap("打开小程序").back().wait(2);
    EXPECT_EQ(host.calls(host::weixin::kOpenMiniProgram).size(), 1);
    EXPECT_GT(pupil.look<VuiScrollView>("scroll")->getScrollTop(), 100) << "the list keeps its place";
}

TEST_F(CommunityJourney, OddLettersStayReadable) {
    // The only letter has nothing to show, and the list has to appear as empty rather than with a
    // blank row.
    replaceMail(R"([{"id": 1, "type": 2}])");
    openMenuEntry("mail");
    pupil.waitFor("empty").wait(2).picture("community-mail-empty");

    // The html breaks off inside a tag, so the plain body has to stand in for it. Of the two
    // actions, the first gives the button its words.
    replaceMail(R"([{"id": 1, "html": "<div", "body": "纯文字", "ext": {"actions": [
        {"effect": "openurl", "text": "打开"}, {"effect": "OpenMini", "button": "小程序"}]}}])");
    openPanel<MessageDetailPanel>({{"message_id", 1}});
    EXPECT_EQ(pupil.waitFor("纯文字").read("action"), "打开");
    // No letter has the id 2. The panel must still open, without a body, and close to the list.
    openPanel<MessageDetailPanel>({{"message_id", 2}}, START_REPLACE);
    EXPECT_FALSE(pupil.wait(1).sees("body"));
    pupil.tap("close");
    awaitPanel<MessageListPanel>();
}

TEST_F(CommunityJourney, NewsPlaysInTurnAndOnlyOnce) {
    EXPECT_FALSE(MessageAutoPanel::hasMessage()) << "the first mail waits to be asked for";
    service.editContent("community/mail", [](Json& mail) { mail.at("announces_levels") = true; });
    // One sync brings two pieces of news, the promotion and the new level, which have to play one
    // after the other in a single panel.
    sync([](Json& user) {
        user.at("clan") = 2;
        user.at("profile").at("stars") = 50;
        user.at("profile").at("level") = 12;
    });
    ASSERT_TRUE(MessageAutoPanel::hasMessage());
    openPanel<MessageAutoPanel>();
    pupil.waitFor("恭喜你进阶至飞鹰").wait(1.5f).picture("community-promotion");
    pupil.waitFor("new_level").wait(1).picture("community-level-up");
    EXPECT_EQ(pupil.read("new_level"), "12");
    // Nobody taps here: the panel has to close by itself after the last effect.
    awaitNoPanel();
    EXPECT_FALSE(MessageAutoPanel::hasMessage());

    sync([](Json& user) { user.at("profile").at("stars") = 3; });
    openPanel<MessageAutoPanel>();
    pupil.waitFor("你已降阶至萌兔");
    awaitNoPanel();
    // One record for each effect shown: the promotion, the level and the demotion.
    EXPECT_EQ(service.records("view_message").size(), 3);
}

// The demo pupil starts outside the clan and is taken back in by the first stage they play: from then on, the news
// that they left it is no longer so, and no effect tells of a level that they had before.
TEST_F(CommunityJourney, TheMailPlaysOnlyWhatIsSoWhenItShows) {
    openProduct("小学数学");
    openChapter("认识分数");
    startStage(1101);
    for (int i = 0; i < 5; ++i) submitAnswer(true);
    pupil.tap("next");
    awaitScene<StageScene>();
    // The clan changes at the service, so its user is what to wait for before going back.
    pupil.waitUntil([&] { return service.user()["clan"] == 2; }, "the pupil back in the clan");
    pupil.back();
    awaitScene<CategoryScene>();
    pupil.back();
    awaitNavigation();

    EXPECT_EQ(pupil.read("email_btn"), "2") << "the gift and the class; the clan's letter is no longer so";
    pupil.tap("email_btn").step(2);
    // The streamed text is evaluated only if the expectation fails, so reading an effect that is
    // not there does no harm when all is well.
    EXPECT_FALSE(pupil.sees("effect")) << pupil.read("effect");
    awaitPanel<MessageListPanel>();
    // The list needs time to fill, or the letter would be absent merely because nothing is shown
    // yet.
    pupil.wait(1.3f);
    EXPECT_FALSE(pupil.sees("想你啦"));
}

// In a real window the clans' fonts take a while to decode, and a pupil who taps the bubble and then the dimmed
// screen does so before they arrive: the tap must not end the effect unseen, nor the bubble count it as played.
TEST_F(CommunityJourney, ATapBeforeTheClanFontsArriveLetsTheEffectPlay) {
    ASSERT_EQ(pupil.waitFor("email_btn").read("email_btn"), "4");

    // Both taps within one frame, so that no picture can be decoded in between.
    const Vec2 bubble = pupil.look("email_btn")->worldBounds().center();
    // The touches go straight to Input, the second one to a point away from the bubble, on the
    // dimmed screen.
    for (const Vec2 point : {bubble, Vec2{960, 100}}) {
        Input::getInstance()->touch(TouchPhase::Began, point);
        Input::getInstance()->touch(TouchPhase::Ended, point);
    }
    ASSERT_TRUE(pupil.sees("effect")) << "the bubble's tap starts the effect";
    pupil.waitFor("你已退出灵鹿部落", 2).wait(1.5f).picture("community-quit-clan-tapped-early");
    pupil.waitUntilGone("effect");
    // The count drops from 4 to 3 only now that the effect has been seen to its end.
    EXPECT_EQ(pupil.read("email_btn"), "3");
}

TEST_F(CommunityJourney, NewsWithoutAPictureIsSkippedOrToasted) {
    // The first two letters ask for clan effects that cannot be shown, and the third has a number
    // where its actions belong, which leaves only its body for a toast.
    replaceMail(R"([
        {"id": 1, "type": 2, "unread": 1, "ext": {"realtime": true, "actions": [{"effect": "JoinClan", "data": {"type": 6}}]}},
        {"id": 2, "type": 2, "unread": 1, "ext": {"realtime": true, "actions": [{"effect": "UpgradeClan", "data": {"new": {"type": 2}}}]}},
        {"id": 3, "type": 2, "unread": 1, "body": "只有一句话", "ext": {"realtime": true, "actions": 7}}])");
    openPanel<MessageAutoPanel>();
    // The patience of 1 s is part of the test: the toast comes in time only if the two letters
    // before it are skipped without a pause.
    pupil.waitFor("只有一句话", 1);
    awaitNoPanel(1.2f);
}

}  // namespace
}  // namespace qm::test
