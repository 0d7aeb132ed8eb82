/*
 * Plays a pupil through the clan, class and top boards, the homework and the thumb-ups, and checks
 * both what the screen shows and what the demo service received. The fixtures sign in or register
 * in their constructors, so a test body begins with the pupil already in the app. Answers arrive
 * some time after a tap, so steps are chained with waits for a text or a node, and a check that
 * something is absent comes after such a wait. Faults are set on the service just before the tap
 * they are meant to hit. Data is shared through the player and the service, which is why joining a
 * class in one panel changes what another one shows.
 */
#include "base/Text.h"
#include "community/board/BoardPanel.h"
#include "community/board/ThumbUpLogPanel.h"
#include "community/board/UserDetailPanel.h"
#include "community/classes/BanjiApplyListPanel.h"
#include "data/player/Player.h"
#include "exercise/homework/HomeworkListPanel.h"
#include "platform/host/HostCallbacks.h"
#include "rewards/task/DailyTaskPanel.h"
#include "tests/support/Road.h"
#include "ui/containers/VuiScrollView.h"
#include "ui/screen/Opening.h"

namespace qm::test {
namespace {

// Fixture for a pupil who has an account and a past but, at the start, neither a class nor a clan.
class CommunityJourney : public Road {
protected:
    CommunityJourney() { startSignedIn(); }

    void openBoard() {
        // The button is on the navigation screen, so that has to be in front.
        pupil.tap("clan");
        awaitPanel<BoardPanel>();
    }
    void applyToClass(const std::string& number) {
        // Needs the class tab to be open. It ends on the board of a class, which appears again for
        // a second application too, so a test can call it several times in a row.
        pupil.tap("join_class").tap("number").type(number).tap("join").waitFor("standing");
    }
    float scrolled() { return pupil.look<VuiScrollView>("scroll")->getScrollTop(); }
    // The wait lets the list come to rest. A position read while it still rolls could not be
    // compared later.
    Pupil& scrollDown() { return pupil.drag("scroll", {0, 200}, 1).wait(2); }
    void picture(const std::string& name) { pupil.wait(4).picture("community-" + name); }
};

TEST_F(CommunityJourney, JoinAClassAndAClanThumbUpAndComeBackToTheSamePlace) {
    openBoard();
    picture("no-clan");
    pupil.tap("tab_class").waitFor("no_class");
    picture("no-class");

    // The number 999 belongs to no class, so the first attempt is refused and the form stays open
    // with the name in it.
    pupil.tap("join_class").waitFor("realname").type("林晓岚").tap("number").type("999").tap("join");
    pupil.waitFor("没有找到这个班级");
    EXPECT_TRUE(pupil.sees("林晓岚")) << "a refusal keeps what was typed";
    // Just the number is replaced. The name typed before the refusal goes out with the second
    // attempt.
    pupil.tap("clear_number").type("300102");
    picture("join-class");
    pupil.tap("join").waitFor("已加入三年级二班");
    EXPECT_EQ(pupil.read("rank"), "我的排名7");
    EXPECT_TRUE(pupil.sees("standing > 林晓岚") && pupil.sees("（ 13人 ）"));
    picture("class");

    pupil.tap("第一组").tap("row_9006");
    awaitPanel<UserDetailPanel>();
    // Going back from a card leads to the group the pupil was looking at, with 6 members, and not
    // to the whole class of 13.
    pupil.back().waitFor("（ 6人 ）");

    pupil.tap("tab_clan").tap("join_clan").waitFor("你已加入灵鹿部落").wait(2.4f).picture("community-join-clan");
    // The joining effect has to be over before the rows can be read and tapped.
    pupil.waitUntilGone("effect");
    EXPECT_EQ(pupil.read("row_9008 > up"), "2");
    EXPECT_EQ(pupil.read("row_9009 > down"), "1");
    EXPECT_FALSE(pupil.sees("row_1001 > thumbup"));
    picture("clan");

    scrollDown();
    const float place = scrolled();
    // Without a real distance the later comparison would prove nothing, since a list that jumped
    // back to the top would also match a place of 0.
    ASSERT_GT(place, 100);
    // Read before the tap, so that the check below asks for exactly one more, whatever number the
    // service starts with.
    const int before = toInt(pupil.read("row_9011 > thumbups"));
    pupil.tap("row_9011 > thumbup").waitFor("你的赞已送出！");
    picture("thumb-sent");
    pupil.tap("我知道啦").waitFor("row_9011 > thumbuped");
    EXPECT_EQ(toInt(pupil.read("row_9011 > thumbups")), before + 1);
    EXPECT_EQ(service.actions("thumbup").at(0).param("board_type"), "clan");

    pupil.tap("row_9011").waitFor("TA的简介");
    picture("card");
    pupil.tap("close");
    awaitPanel<BoardPanel>();
    // The board comes back from the card at the place it was left.
    EXPECT_FLOAT_EQ(scrolled(), place);

    pupil.tap("tribe").waitFor("rules");
    picture("clan-rules");
    pupil.tap("tab_top");
    // Another tab starts at the top. The place that was kept belongs to the return from the card
    // and is not used again.
    EXPECT_EQ(scrolled(), 0) << "the place is restored once only";
    EXPECT_FALSE(pupil.sees("thumbup"));
    picture("top");
}

TEST_F(CommunityJourney, HomeworkComesFromTheClassThatTookThePupilIn) {
    openMenuEntry("homework");
    awaitPanel<HomeworkListPanel>();
    // An absent entry cannot be waited for, so the list gets time to load before the check.
    pupil.wait(1.3f);
    EXPECT_FALSE(pupil.sees("homework_505")) << "no class, no homework";
    pupil.back();

    openBoard();
    pupil.tap("tab_class").tap("join_class").tap("number").type("300102").tap("join").waitFor("已加入三年级二班");
    // The menu is opened from the navigation, so the board has to be closed first.
    pupil.back();
    openMenuEntry("homework");
    pupil.waitFor("homework_505");
    EXPECT_TRUE(pupil.sees("三年级二班"));

    // What comes done in a class joined today was handed in today, and by its deadline.
    const std::string done = pupil.scrollTo("homework_502").read("homework_502");
    EXPECT_NE(done.find("截止时间：3月3日"), std::string::npos) << done;
    EXPECT_NE(done.find("提交时间：3月2日"), std::string::npos) << done;
    pupil.tap("homework_502 > hw_detail")
        .waitFor("加法和减法")
        .waitUntilGone("已加入三年级二班")
        .wait(1.3f)
        .picture("community-homework-done");
    EXPECT_TRUE(pupil.sees("80分"));
}

TEST_F(CommunityJourney, ReturningAThumbUpAnswersAllOfItsSenderAndClearsTheDots) {
    // The dot on the clan button leads to the board, where a second one on my_thumbups leads on to
    // the log. Both must be gone at the end.
    pupil.waitFor("clan > new_remind");
    openBoard();
    pupil.waitFor("my_thumbups > new_remind").tap("my_thumbups");
    awaitPanel<ThumbUpLogPanel>();
    picture("thumb-log");
    scrollDown();
    const float place = scrolled();

    // Refuses the first try alone. The entry must keep its button after the error, so that the
    // second tap can succeed.
    service.addFault(demo::Fault::status(503).on("act.php").once());
    pupil.tap("log_4 > thumbup").waitFor("系统错误");
    pupil.tap("log_4 > thumbup").tap("我知道啦").waitFor("log_4 > thumbuped");
    EXPECT_FLOAT_EQ(scrolled(), place);
    // log_1 was never tapped. It counts as answered because the one thumb-up to its sender answers
    // the older entries too.
    pupil.scrollTo("log_1").waitFor("log_1 > thumbuped");
    EXPECT_EQ(host.tracked("thumbup_log").size(), 1);

    pupil.back().waitFor("my_thumbups").wait(1);
    EXPECT_FALSE(pupil.sees("new_remind"));
}

TEST_F(CommunityJourney, LeavingAClassAsksOnceAndEmptiesItsTab) {
    openBoard();
    // The applications are opened once while there are none, to see the empty state, and then
    // closed again.
    pupil.tap("tab_class").tap("applications").waitFor("我的班级申请").waitFor("no_class").back();
    // The first class takes the pupil in at once and the second leaves the application waiting, so
    // the log below has one entry of either kind.
    for (const char* number : {"300102", "300205"}) applyToClass(number);
    pupil.tap("join_class").tap("number").type("600101").tap("join").waitFor("六年级一班已经满员了");
    EXPECT_TRUE(pupil.sees("600101")) << "the refusal keeps what was typed";
    pupil.wait(0.4f).picture("community-class-full");
    pupil.back().waitFor("standing");
    pupil.tap("第一组").tap("applications");
    awaitPanel<BanjiApplyListPanel>();
    picture("applications");
    // Of the two applications, the one already accepted offers leaving. The test stops here if the
    // count differs, since the tap below needs exactly one such button.
    ASSERT_EQ(pupil.findAll("leave").size(), 1);
    EXPECT_TRUE(pupil.sees("table > 审核中"));
    EXPECT_FALSE(pupil.sees("table > 六年级一班")) << "a class that refused is no application";

    pupil.tap("leave").waitFor("退出“晴岚实验小学三年级二班”?");
    picture("leave-class");
    // Keeps the first request unanswered, so that the second tap on confirm falls while it is
    // still running. The service must get one exit all the same.
    service.addFault(demo::Fault::hold().on("act.php"));
    pupil.tap("confirm").tap("confirm");
    service.clearFaults();
    pupil.waitFor("table > 已退出");
    EXPECT_EQ(service.actions("exit_banji").size(), 1);
    // With the class gone, both the board and the tab behind it show their empty state.
    pupil.back().waitFor("暂无排行").waitFor("no_class");
}

TEST_F(CommunityJourney, TheOwnCardSharesAndAnUnknownPupilHasNone) {
    // An unknown target still opens the board, on the clan tab.
    openPanel<BoardPanel>({{"target", "nowhere"}});
    pupil.waitFor("join_clan").tap("own_card").waitFor("我的简介").waitFor("暂无部落");
    picture("own-card");
    const Rect card = pupil.look("box")->children().front()->worldBounds();
    EXPECT_TRUE(card.intersects(pupil.look("share")->worldBounds())) << "the share button stands off the card";
    // The share result may be delivered only after the app has asked WeChat to share, so the
    // recorded call is awaited first.
    pupil.tap("share").waitUntil([this] { return !host.calls(host::weixin::kShare).empty(); });
    host::onWeixinResult(0, WeixinResultType::Share, "", "");
    pupil.waitFor("分享成功！");

    // Replaces the pupil's own card. When the unknown pupil's card closes by itself, the board
    // beneath it comes up again.
    openPanel<UserDetailPanel>({{"user_id", 77}}, START_REPLACE);
    pupil.waitFor("没有找到这位同学");
    awaitPanel<BoardPanel>();
}

TEST_F(CommunityJourney, APupilWhoPlaysTodayIsNotToldTheyStayedAway) {
    constexpr const char* kAway = "太久没来，排行榜已经没你的位置啦~";
    openBoard();
    // Before playing, the board agrees with the clan's letter of yesterday. Its line comes with its read, which may
    // still be on its way when the panel is up.
    pupil.waitFor(kAway);
    pupil.back();
    awaitNavigation();

    openProduct("小学数学");
    openChapter("认识分数");
    startStage(1101);
    // Five right answers complete the stage.
    for (int i = 0; i < 5; ++i) submitAnswer(true);
    // The record has to reach the service before the restart, because the board's answer
    // afterwards depends on it.
    pupil.waitUntil([&] { return !service.records("exercise").empty(); }, "the record");
    restart();
    openBoard();
    pupil.waitFor("rank");
    EXPECT_FALSE(pupil.sees(kAway));
    EXPECT_FALSE(pupil.sees("join_clan"));
    EXPECT_TRUE(pupil.read("rank").starts_with("我的排名")) << pupil.read("rank");
    EXPECT_EQ(service.user()["clan"], 2) << "back in 灵鹿, where the letter says the place was";
    picture("back-in-clan");
}

TEST_F(CommunityJourney, TheBoardSurvivesDataOfAnyShape) {
    // A bare number, an object with members of the wrong kind, a list with null entries, and a
    // member whose number is the smallest int, which has no positive counterpart.
    for (const char* text : {"7", R"({"id": 3, "type": 99, "members": {"a": 1}})", R"([{"groups": [7, null]}, 3])",
                             R"({"id": 1, "level": 1, "members": [null, {"no": -2147483648}]})"}) {
        openBoard();
        // Overwritten once the board is open, and the tabs tapped next have to build themselves
        // from this data. Each of them must come through to the standing.
        for (const char* entry : {"clan", "top_players", "banjis"}) Player::me()->editData(entry) = Json::parse(text);
        pupil.tap("tab_top").tap("tab_class").tap("tab_clan").waitFor("standing").back();
    }
    // The board was opened four times, but the service was asked for the clan once.
    EXPECT_EQ(service.reads("clan").size(), 1) << "only the first board bypasses the cache";
}

// A pupil who has just registered has stayed away from nothing and learnt nothing yet.
class NewcomerJourney : public Road {
protected:
    NewcomerJourney() { startAsNewcomer(); }
};

TEST_F(NewcomerJourney, HasAPlaceInAClanFromTheStart) {
    pupil.tap("clan");
    awaitPanel<BoardPanel>();
    pupil.waitFor("rank");
    EXPECT_FALSE(pupil.sees("太久没来，排行榜已经没你的位置啦~"));
    EXPECT_FALSE(pupil.sees("join_clan"));
    EXPECT_TRUE(pupil.read("rank").starts_with("我的排名")) << pupil.read("rank");
    pupil.wait(4).picture("community-newcomer-clan");
    pupil.back();
    awaitNavigation();
    EXPECT_EQ(pupil.read("email_btn"), "2") << "the gift and the class; no letter calls them back";
}

TEST_F(NewcomerJourney, HasCheckedInOnNoDayYet) {
    openPanel<DailyTaskPanel>({{"loaddata", 1}});
    // The number is read after its node has appeared, so the 0 comes from the filled panel.
    EXPECT_EQ(pupil.waitFor("check_ins").read("check_ins"), "0");
}

TEST_F(NewcomerJourney, IsNotAskedForAGoodWordBeforeLearning) {
    // Repeats the press, since a prompt that depends on a count or on chance might not show at the
    // first one.
    for (int press = 0; press < 12; ++press) {
        // Past the time in which a second press would end the app.
        pupil.wait(3).back().waitFor("exit_remind");
        EXPECT_FALSE(pupil.sees("去评价")) << "press " << press;
        pupil.tap("exit_remind > close").waitUntilGone("exit_remind");
    }
}

}  // namespace
}  // namespace qm::test
