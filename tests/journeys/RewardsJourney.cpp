/*
 * Walks a simulated pupil through the rewards: the daily task and its check-in, envelopes, the
 * wallet, the bottle, and the ticker lines that lead to the task. A test seeds the demo service,
 * signs in, then acts through taps and host callbacks. Results are checked on the screen and in
 * what the service and the host recorded, so a doubled request shows even where the picture looks
 * right. State given to the service before startSignedIn is there for the app's first load. The
 * last test checks two plain functions without starting the app.
 */
#include "data/player/Player.h"
#include "engine/io/Files.h"
#include "engine/render/ProgressTimer.h"
#include "hosts/desktop/BuildPaths.h"
#include "navigation/stages/StageScene.h"
#include "platform/host/HostCallbacks.h"
#include "rewards/bottle/ExpBottlePanel.h"
#include "rewards/envelope/QiangHongBaoPanel.h"
#include "rewards/envelope/Wallet.h"
#include "rewards/task/DailyTask.h"
#include "rewards/task/DailyTaskPanel.h"
#include "tests/support/Road.h"
#include "tests/support/TestPictures.h"
#include "ui/screen/Opening.h"

namespace qm::test {
namespace {

// Seconds waited once a panel's words have appeared, so that taps and pictures meet it at rest.
constexpr float kPopIn = 1.3f;

class RewardsJourney : public Road {
protected:
    // Replaces the whole section and merges nothing in, so json has to name each field that the
    // test relies on.
    void giveState(const char* section, const char* json) {
        service.editUser([=](Json& user) { user.at(section) = Json::parse(json); });
    }
    // Until the welcome envelope is opened, its wait holds back every other envelope too.
    void skipWelcomeWait() { giveState("wallet", R"({"welcome": 129, "history": []})"); }
    // The task is marked done after the sign-in, so what the app loaded then lacks it. The panel
    // is opened with loaddata set, and the wait for the check-in button shows that the change has
    // arrived.
    void openFinishedTask() {
        startSignedIn();
        service.editUser([](Json& user) { user.at("daily_task").at("done") = true; });
        openPanel<DailyTaskPanel>({{"loaddata", 1}});
        pupil.waitFor("打卡到微信").wait(kPopIn);
    }
    // The balance is kept in whole cents and shown in yuan, so 300 appears as ￥3.00. The second
    // history entry has nothing but a time, and that one is a plain word, which the list has to
    // cope with.
    void openFullWallet() {
        giveState("weixin", R"({"bind_wx": "wx-1"})");
        giveState("wallet", R"({"cents": 300, "opens": 2, "total": 300, "history": [
            {"create_time": "2026-03-01 08:30:00", "type": "open", "money": 3, "extra": "学习红包"}, {"create_time": "昨天"}]})");
        startSignedIn();
        openMenuEntry("mypocket");
        pupil.waitFor("￥3.00").wait(kPopIn);
    }
    // Brings back the demo's own announcements of these names.
    void useDemoNotices(std::initializer_list<const char*> names) {
        const Json demo = Json::parse(files::read(buildPaths::demoContent() + "/notices/notices.json").value_or(""));
        // Notices not named keep the test service's content, so a test can have the ticker line
        // without the notice that pops up.
        service.editContent("notices/notices", [&](Json& notices) {
            for (const char* name : names) notices.at(name) = demo[name];
        });
    }
    // A finger comes down on the words of the line while they pass, and lifts a moment later.
    void tapWhileItPasses(Node* line) {
        // The line can stick out of the strip on the right, so the finger goes 150 units left of
        // whichever right edge comes first: with the line ending at 700 and the strip at 600, at
        // 450.
        const Rect strip = pupil.look("clip_node")->worldBounds();
        const float before = line->worldBounds().x;
        pupil.press({std::min(line->worldBounds().right(), strip.right()) - 150, strip.center().y})
            .wait(0.15f)
            .release();
        EXPECT_LT(line->worldBounds().x, before) << "the line was still moving";
        awaitPanel<DailyTaskPanel>();
        // The panel can be opened in other ways too; the intent tells that the ticker did it.
        EXPECT_EQ(VDirector::getInstance()->getCurrentScene()->getCurrentPanel()->intent["from"], "rolling");
    }
    // Just right of the task's name the row shows through: the name keeps clear of the icon beside it.
    void expectTheGoalClearOfItsIcon() {
        const Rect goal = pupil.look("goal")->worldBounds();
        // The colour to compare with is taken from the row itself, 30 units left of the name, so
        // the check holds for whatever colour the row has.
        const Color row = pupil.colorAt({goal.x - 30, goal.center().y});
        EXPECT_TRUE(looksLike(pupil.colorAt({goal.right() + 6, goal.center().y}), row));
    }
    // Plays WeChat's answer to a share. Tapping a share button does not bring the reward by
    // itself; the app goes on when this callback arrives, and code 0 counts as shared.
    static void answerShare(int code = 0) { host::onWeixinResult(code, WeixinResultType::Share, "", "{}"); }
    std::size_t withdrawals() const { return service.actions("pocket_draw").size(); }
    // As on a phone: WeChat asks to send a message and the pupil allows it; the app's notice of it leads to WeChat,
    // and the pupil comes back from there. Each return to the app is a resume. Ends on the withdrawal's notice.
    void bindWeixin() {
        // Needs an opened welcome envelope that offers ho_bind. The withdrawal of its 1.29 follows
        // the binding without a further tap.
        pupil.tap("ho_bind");
        host::onWeixinResult(0, WeixinResultType::Subscribe, "", R"({"action": "confirm", "open_id": "wx-1"})");
        host::onSystemEvent(SystemEventCode::AppResumed);
        pupil.waitFor("跳转至微信").wait(kPopIn).tap("跳转至微信");
        host::onSystemEvent(SystemEventCode::AppResumed);
        pupil.waitFor("本次提现 1.29 元").wait(kPopIn);
    }
};

TEST_F(RewardsJourney, ACheckInBringsItsGemsToAMenuThatKeepsUpdating) {
    // Without this the envelope earned by the check-in below would be held back.
    skipWelcomeWait();
    openFinishedTask();
    pupil.tap("hero").picture("rewards-task");
    expectTheGoalClearOfItsIcon();
    pupil.tap("打卡到微信");
    EXPECT_EQ(host.calls(host::weixin::kShare).at(0)[3].asString(), "小岚已在晴岚屋坚持学习7天") << "today among them";
    answerShare();
    pupil.waitFor("继续学习").wait(1.2f).picture("rewards-task-checked-in");
    EXPECT_EQ(pupil.read("days"), "7天");
    EXPECT_EQ(pupil.read("panel > gems"), "120") << "held until the gem has flown there";

    // No tap leads here: the envelope comes up by itself after the check-in. Behind it the menu's
    // gems go from 120 to 125.
    pupil.waitFor("top_remind").wait(kPopIn).picture("rewards-envelope");
    EXPECT_EQ(pupil.wait(1).read("panel > gems"), "125");
    pupil.tap("open").wait(1);
    EXPECT_TRUE(pupil.sees("open")) << "opening takes at least 1.2 s";
    EXPECT_EQ(pupil.waitFor("今日幸运榜").wait(kPopIn).read("headline"), "恭喜你抢到0.58，已存入钱包");
    pupil.picture("rewards-envelope-result");
    EXPECT_EQ(host.tracked("pocket_open_ok").size(), 1);

    // The first step back closes the envelope's result and the second the task panel, so the
    // purchase finds the menu in front. It costs 30, and 125 - 30 = 95 shows that the number
    // follows the profile again after having been held.
    pupil.back().waitFor("继续学习").back();
    Player::me()->act({{"type", "buy_by_id"}, {"id", 101}}, {}, nullptr);
    pupil.waitFor("panel > 95");
    EXPECT_EQ(Player::me()->getProcessString("daily_task_default_style"), "hero");
}

// A check-in made on a stage's result has brought its gems already: the task panel shows the stamp, and no gem flies.
TEST_F(RewardsJourney, ACheckInMadeOnAResultFliesNoGemToTheMenuLater) {
    startSignedIn();
    openProduct("小学数学");
    openChapter("认识分数");
    startStage(1101);
    for (int i = 0; i < 5; ++i) submitAnswer(true);
    pupil.waitFor("share_task").wait(1).tap("share_task");
    answerShare();
    // The status turns some time after the share is answered, so the result is not left before
    // that.
    pupil.waitUntil([] { return statusOf(Player::me()->getTask()) == DailyTaskStatus::CheckedIn; }, "the check-in");
    pupil.tap("next");
    awaitScene<StageScene>();
    pupil.back().wait(1).back();
    awaitNavigation();
    const std::string balance = std::to_string(Player::me()->getProfile()["gems"].asInt());
    // Two seconds let the menu's number settle. Whatever changes it later must then come from the
    // task panel.
    pupil.wait(2);
    ASSERT_EQ(pupil.read("panel > gems"), balance);

    openPanel<DailyTaskPanel>({{"loaddata", 1}});
    pupil.waitFor("继续学习").wait(0.4f).picture("rewards-task-checked-in-before");
    // Looks every tenth of a second for four seconds, because a flying gem or a number held for a
    // moment would be gone again by the end.
    for (int tenth = 0; tenth < 40; ++tenth) {
        EXPECT_EQ(pupil.wait(0.1f).read("panel > gems"), balance) << tenth;
        EXPECT_LE(pupil.findAll("+5").size(), 1u) << "only the reward's own line; " << tenth;
    }
}

TEST_F(RewardsJourney, AFailedCheckInReleasesTheMenu) {
    openFinishedTask();
    // The fault is used up by the first sync, so the retry further down gets through. If the
    // failure left the menu's number held at 120, the 125 would not appear.
    service.addFault(demo::Fault::status(503).on("sync_data").once());
    pupil.tap("打卡到微信");
    answerShare();
    pupil.waitFor("请");
    Player::me()->syncToServer("retry");
    pupil.waitFor("panel > 125");
}

TEST_F(RewardsJourney, TheTaskIsChangedAndLeadsToItsStage) {
    const Json news{{"id", 1}, {"content", "<div>完成今日任务可以领万豆，点我看看</div>"}, {"target", "open_task"}};
    service.editContent("notices/notices", [&](Json& notices) { notices.at("news") = Json::array({news}); });
    startSignedIn();
    // The chain is evaluated before the argument of tapAt, so the strip is looked up after the
    // three seconds have passed.
    pupil.waitFor("今日任务").wait(3).tapAt(pupil.look("rolling")->worldBounds().center() + Vec2{400, 0});
    const std::string first = pupil.read("goal");
    pupil.wait(kPopIn);
    expectTheGoalClearOfItsIcon();
    pupil.tap("ts_change").waitUntil([&] { return pupil.read("goal") != first; }, "another task");
    pupil.tap("去完成");
    EXPECT_EQ(awaitScene<StageScene>()->intent["target_stage_id"], 1201);
    // The stage does not lie straight on the menu: there is a scene between them, so going back
    // passes the same steps as after walking there by hand.
    EXPECT_EQ(VDirector::getInstance()->getStackSize(), 3);
}

TEST_F(RewardsJourney, ATaskInAChapterWithoutStagesGoesNowhere) {
    service.editContent("courses/primary_math",
                        [](Json& product) { product.at("chapters").elements()[0].at("stages") = Json::array(); });
    startSignedIn();
    openPanel<DailyTaskPanel>({{"loaddata", 1}});
    pupil.waitFor("去完成")
        .wait(kPopIn)
        .tap("去完成")
        .waitFor("这一章还没有关卡")
        .wait(0.4f)
        .picture("rewards-task-no-stages");
    EXPECT_FALSE(pupil.sees("connection"));
    // The attempt must leave nothing half done: the panel is still fully entered, no stage scene
    // exists and the stack holds one scene.
    EXPECT_EQ(awaitPanel<DailyTaskPanel>()->state, VSceneBase::State::STATE_ENTERED);
    EXPECT_EQ(VDirector::getInstance()->getSceneByName("stage"), nullptr);
    EXPECT_EQ(VDirector::getInstance()->getStackSize(), 1);
}

TEST_F(RewardsJourney, TheDemosTickerLineLeadsToTheDailyTaskWhileItScrolls) {
    useDemoNotices({"news"});
    startSignedIn();
    // This pointer is used again after five seconds of waiting, so the ticker has to keep the same
    // node all that time.
    Node* line = pupil.waitFor("今日任务").look("rolling > news");
    pupil.wait(2).picture("menu-ticker");
    pupil.wait(3).picture("menu-ticker-later");
    tapWhileItPasses(line);
}

// The second visit of a day brings a notice, and a pupil looks at both of its pictures before closing it.
TEST_F(RewardsJourney, TheDemosTickerLineIsStillPassingOnceTheNoticeIsClosed) {
    useDemoNotices({"news", "notice"});
    startSignedIn();
    restart();
    // Both pictures go by the name ad_11, so the first has to be seen to go before the second is
    // waited for.
    pupil.waitFor("ad_11").waitUntilGone("ad_11").waitFor("ad_11").tap("close").waitUntilGone("ad_11");
    tapWhileItPasses(pupil.waitFor("今日任务").look("rolling > news"));
}

TEST_F(RewardsJourney, AnEnvelopeIsOpenedWeixinBoundAndExactlyOneWithdrawalArrives) {
    startSignedIn();
    pupil.tap("hongbao").waitFor("open").wait(kPopIn).picture("rewards-activity");
    // The first tap comes too early and is answered with a call to study on. After 90 more seconds
    // the same button opens the envelope.
    pupil.tap("open").waitFor("再学习一会儿");
    pupil.wait(90).tap("open").waitFor("ho_bind").wait(0.5f).picture("rewards-activity-bind");
    bindWeixin();
    pupil.tap("立即去打卡").back();
    // The app was resumed twice during the binding, and a resume must not send the withdrawal
    // again.
    EXPECT_EQ(withdrawals(), 1);

    // The opened envelope is no longer on the menu; the panel is opened as the daily task opens its own.
    openPanel<QiangHongBaoPanel>({{"type", "day"}});
    // The share goes out some time after the tap, and an answer given before it would belong to no
    // share.
    pupil.tap("ho_share").waitUntil([&] { return !host.calls(host::weixin::kShare).empty(); }, "the share");
    answerShare();
    pupil.waitFor("红包变大啦").wait(4).picture("rewards-activity-shared");
    // The 1.29 of the opening and 0.50 for the share make 1.79. The balance is 0.50 because the
    // 1.29 has been withdrawn already.
    EXPECT_EQ(pupil.read("amount"), "1.79");
    EXPECT_EQ(pupil.read("balance"), "余额 0.50 元");
    pupil.tap("pocket").waitFor("￥0.50").back().waitFor("open").wait(1);
    EXPECT_EQ(withdrawals(), 1);
}

TEST_F(RewardsJourney, AnOpenedEnvelopeLeavesTheMenuAndItsWithdrawalLeadsOnToTheDailyTask) {
    startSignedIn();
    pupil.tap("hongbao").wait(90).tap("open").waitFor("ho_bind");
    EXPECT_FALSE(pupil.sees("hongbao_container > hongbao")) << "no envelope is left to open";
    bindWeixin();
    pupil.picture("rewards-withdrawn");
    pupil.tap("立即去打卡");
    awaitPanel<DailyTaskPanel>();
}

TEST_F(RewardsJourney, AnUnknownOutcomeEndsTheOpening) {
    skipWelcomeWait();
    giveState("daily_task", R"({"pockets": 1})");
    startSignedIn();
    // Applies to each reply from here on, so it is set after the sign-in. The 9 is an outcome that
    // the panel has no case for.
    service.rewriteReplies([](const demo::Request&, Json& reply) { reply.at("result").at("open_status") = 9; });
    openPanel<DailyTaskPanel>();
    pupil.tap("box > hongbao > hongbao").tap("open").wait(2);
    EXPECT_EQ(host.tracked("pocket_open_fail").size(), 1);
    // If this were still scheduled, the panel would go on waiting for a result after the opening
    // has failed.
    EXPECT_FALSE(VDirector::getInstance()->getCurrentScene()->getCurrentPanel()->root->isScheduled("loading_result"));
}

TEST_F(RewardsJourney, TheWalletHasOneWithdrawalInFlightEvenAcrossAReopening) {
    openFullWallet();
    pupil.picture("rewards-wallet");
    // Holds the reply back, so the first withdrawal is still open while the wallet is closed,
    // opened again and confirmed a second time. The short step gives a second request time to go
    // out before the fault is cleared.
    service.addFault(demo::Fault::hold().on("pocket_draw"));
    pupil.tap("h_get_money").tap("confirm").waitFor("draw_loading").back();
    pupil.tap("mypocket").tap("h_get_money").tap("confirm").step(10);
    service.clearFaults();
    pupil.waitFor("提现成功").waitFor("￥0.00");
    EXPECT_EQ(withdrawals(), 1);

    // A full date is shown with its time, and a time that is no date is shown as it stands.
    pupil.tap("抢到的红包 >").waitFor("08:30:00").waitFor("昨天").wait(4).picture("rewards-history");
    pupil.back().tap("weixin").tap("confirm").waitFor("微信解绑成功").waitFor("h_bind");
}

TEST_F(RewardsJourney, TheBottleIsCollected) {
    startSignedIn();
    const int before = service.user()["profile"]["experiences"].asInt();
    const int gathered = Player::me()->getExpBottle()["experiences"].asInt();
    pupil.wait(2).picture("rewards-bottle");
    pupil.tap("bottleBottom").wait(0.7f).picture("rewards-bottle-collected");
    const auto* bar = pupil.look<ProgressTimer>("panel > experience");
    const float filled = bar->getPercentage();
    // The bottle was emptied by the first tap, and this second one must not send another record.
    pupil.tap("bottleBottom").waitFor("+" + std::to_string(gathered));
    EXPECT_EQ(service.records("sign").size(), 1) << "an empty bottle gives nothing";
    // The bar grows to what the pupil now has, and the level rides on its end.
    const Json& profile = Player::me()->getProfile();
    const float after = profile["current_experiences"].asFloat() * 100 / profile["levelup_experiences"].asFloat();
    // Without a clear rise, a bar that stood still could pass the comparison below.
    ASSERT_GT(after, filled + 10);
    pupil.wait(2);
    EXPECT_NEAR(bar->getPercentage(), after, 0.1f);
    // The bar starts at 418 and is 130 units long: at 50 percent the level stands at 418 + 65 =
    // 483.
    EXPECT_NEAR(pupil.look("panel > level")->x(), 418 + after * 130 / 100, 0.5f);
    EXPECT_EQ(service.user()["profile"]["experiences"], before + gathered);

    // A quarter of a day, 21600 seconds, is enough to fill the emptied bottle.
    clock.advance(86400 / 4);
    pupil.waitFor("lightTop").wait(1.3f).picture("rewards-bottle-full");
    EXPECT_GT(timesPlayed("exp_bottle_full.mp3"), 0);
}

TEST(Rewards, FillLevelsAndCents) {
    // Levels 0 and 100 are kept for a bottle that is exactly empty or full. Between them the level
    // runs ahead, 0.5 giving 10 and 10 giving 20, but stops at 90, so 99.9 does not look full. The
    // first entry spells out std::pair because the type of the list is deduced from it.
    for (const auto& [percent, level] :
         {std::pair{0.f, 0}, {0.5f, 10}, {10.f, 20}, {85.f, 90}, {99.9f, 90}, {100.f, 100}}) {
        EXPECT_EQ(bottleFillLevel(percent), level) << percent;
    }
    // As a double, 0.29 * 100 is slightly below 29, so cutting off the fraction would lose a cent.
    EXPECT_EQ(toCents(0.29), 29);
}

}  // namespace
}  // namespace qm::test
