// The stage map: opening and unlocking stages, and the replay of what an exercise changed.

#include "base/Text.h"
#include "community/share/WeixinSharePanel.h"
#include "engine/scene/Stage.h"
#include "navigation/stages/CategoryScene.h"
#include "navigation/stages/KnowledgeScene.h"
#include "navigation/stages/StageScene.h"
#include "navigation/stages/TaskPanel.h"
#include "navigation/stages/dialogs/StagePanel.h"
#include "navigation/stages/dialogs/UnlockPanel.h"
#include "navigation/stages/map/StageItem.h"
#include "navigation/stages/map/StageMapView.h"
#include "services/screen/ScreenKit.h"
#include "tests/support/Road.h"

namespace qm::test {
namespace {

using demo::Fault;

// Drives the stage map as a pupil would and checks it against both the nodes on screen and the
// service's records. The map, its items and its avatar are looked up afresh on each call, because
// fresh stages can replace the map node; a test that needs the earlier map has to hold its own
// reference.
class NavigationJourney : public Road {
protected:
    void openMap(const std::string& chapter = "认识分数") {
        openProduct("小学数学");
        openChapter(chapter);
    }

    void startOnMap(const std::string& chapter = "认识分数") {
        startSignedIn();
        openMap(chapter);
    }

    // The demo pupil's "me" of some stages, by id.
    void setProgress(const char* stages) {
        // Replaces the whole "stages" object, so a stage left out of the JSON has no record at
        // all. The tests call it before signing in, so that the first map already shows this
        // progress.
        service.editUser([=](Json& user) { user.at("stages") = Json::parse(stages); });
    }

    // Covers the map, answers every question of the stage rightly, and comes back.
    void playPerfectly(int stageId) {
        // A bare scene on top takes the map out of view, so the exercise ends while the map is
        // covered and its changes are replayed only on return.
        openScene<VScene>();
        bool ready = false;
        Player::me()->preloadExercise(
            stageId, [&](bool ok, const std::string&) { ready = ok; }, this);
        // The callback writes to a local variable, so the wait also keeps that variable alive
        // until the reply has come.
        pupil.waitUntil([&] { return ready; }, "the exam");
        Player::me()->getExercise(stageId, true);
        // The call itself does the work: each round answers one question as right, and a false
        // result ends the loop.
        while (Player::me()->finishExerciseQuestion(Json::array({"1"}), 1)) {
        }
        pupil.back();
        awaitScene<StageScene>();
    }

    static VScene* scene() { return VDirector::getInstance()->getCurrentScene(); }
    static StageMapView* map() { return scene()->root->child<StageMapView>("scroll"); }
    static StageItem* item(int stageId) { return map()->itemOf(stageId); }
    static bool avatarIsOn(int stageId) {
        // Compares with the place the map computes for that stage and allows less than one unit of
        // rounding, so an avatar still walking between two stages is on neither.
        return (map()->avatar()->position() - map()->avatarPositionOn(stageId)).length() < 1;
    }
    // Reads the service's copy of the user, so it proves what was really charged and not what the
    // screen shows.
    int gems() const { return service.user()["profile"]["gems"].asInt(); }
};

TEST_F(NavigationJourney, StageUnlockedWithGemsStaysOpenOffline) {
    // With no free chances left, gems are the one way to unlock, which is why "立即解锁" must be
    // missing from the panel below.
    service.editUser([](Json& user) { user.at("unlock_chances") = {{"times", 0}}; });
    startOnMap();
    const int gemsBefore = gems();
    pupil.wait(2).picture("stages-map");
    // A name of two lines breaks where words meet.
    EXPECT_TRUE(pupil.sees("与带分数")) << "假分数与带分数 on its plate";
    // The trap hangs below the path, down to the bands of the sections, which leave it room all round.
    for (int index = 0; pupil.sees(format("band_%d", index)); ++index) {
        const Node* band = pupil.look(format("band_%d", index));
        for (const Node* plate : pupil.findAll("plate")) {
            // Growing the plate by 20 units on each side turns a plain overlap test into one that
            // demands a clear margin.
            EXPECT_FALSE(plate->worldBounds().grown(20).intersects(band->worldBounds()))
                << band->name() << " and the plate of " << plate->parent()->name();
        }
    }

    openStage(1104);
    pupil.waitFor("解锁陷阱关卡").tap("box > close");
    // Closing the panel is no consent: the service must not have received an unlock.
    EXPECT_TRUE(service.actions("unlock").empty());

    openStage(1104);
    pupil.waitFor("by_gems");
    EXPECT_FALSE(pupil.sees("立即解锁"));
    pupil.tap("by_gems").waitUntil([] { return !item(1104)->isLocked(); }).wait(0.5f).picture("stages-unlocking");
    awaitPanel<StagePanel>();
    EXPECT_EQ(pupil.read("tab1 > title"), "1-4 易错题陷阱");
    // The trap stage costs 20 gems, taken once.
    EXPECT_EQ(gems(), gemsBefore - 20);
    pupil.wait(1.3f).picture("stages-dialog-trap");
    EXPECT_FALSE(pupil.sees("btn_tab1")) << "a stage without goals has no second tab";

    // With the service stopped before the restart, the open stage can come only from what the app
    // stored itself. Stage 1105 still being locked shows that the unlock reached no further than
    // 1104.
    service.stop();
    restart();
    openMap();
    EXPECT_FALSE(item(1104)->isLocked());
    EXPECT_TRUE(item(1105)->isLocked());
    openStage(1104);
    awaitPanel<StagePanel>();
}

TEST_F(NavigationJourney, RefusedUnlockLeavesTheStageLockedAndAChanceOpensIt) {
    // One gem is too little for the price, so the purchase is refused while the free chances stay
    // untouched.
    service.editUser([](Json& user) { user.at("profile").at("gems") = 1; });
    startOnMap();
    openStage(1102);
    pupil.waitFor("还有2次解锁机会").wait(1.3f).picture("stages-unlock");
    pupil.tap("by_gems").waitFor("万豆不足");
    EXPECT_TRUE(item(1102)->isLocked());

    openStage(1102);
    pupil.tap("立即解锁");
    awaitPanel<StagePanel>();
    pupil.wait(1.3f).picture("stages-dialog");
    pupil.tap("container > close");
    EXPECT_EQ(host.tracked("cr_stage_close").size(), 1);
    openStage(1103);
    pupil.waitFor("还有1次解锁机会");
    // The chance paid for 1102: the count fell from 2 to 1 and the single gem is still there.
    EXPECT_EQ(gems(), 1);
}

TEST_F(NavigationJourney, UnlockSurvivesThePreviewRebuild) {
    startOnMap();
    pupil.back();
    // The first visit left stages to show, so with the new reply held back the map opens as a
    // preview and can already be used.
    service.addFault(Fault::hold().on("stages"));
    openChapter("认识分数");
    openStage(1108);
    // The reference keeps the old map alive after its removal. Otherwise a new map could be given
    // the same address, and the comparison below would mean nothing.
    const RefPtr<StageMapView> previewed(map());
    const float offset = previewed->getScrollLeft();
    // A map scrolled to its very start would hide a lost offset, since a rebuilt one could begin
    // there as well.
    ASSERT_GT(offset, 0);

    // The fresh stages arrive with the unlock, so the rebuild falls into its animation.
    pupil.tap("立即解锁");
    service.clearFaults();
    awaitPanel<StagePanel>();
    EXPECT_NE(map(), previewed.get());
    EXPECT_NEAR(map()->getScrollLeft(), offset, 1);

    // The clover arrives while the stage panel is still open, and its share panel is awaited once
    // that panel has been closed.
    VMessage::getInstance()->dispatch("clover_get", Json{{"stage_id", 1107}});
    pupil.back();
    awaitPanel<WeixinSharePanel>();
}

TEST_F(NavigationJourney, UnlockOutlivesAnOlderRefresh) {
    startOnMap();
    pupil.back();
    // The service reads the stages before the unlock, and that reply comes in after the unlock's.
    service.addFault(Fault::stallAfter(0).on("stages"));
    openChapter("认识分数");
    openStage(1108);
    const RefPtr<StageMapView> previewed(map());
    pupil.tap("立即解锁").waitUntil([] { return !item(1108)->isLocked(); }, "the unlock");
    service.clearFaults();

    EXPECT_EQ(awaitPanel<StagePanel>()->intent["stage_id"], 1108);
    pupil.waitUntil([&] { return map() != previewed.get(); }, "the fresh map");
    EXPECT_FALSE(item(1108)->isLocked());
    // Two chances less the one just used leaves 1. The older reply was read before the unlock and
    // must not bring the earlier count back.
    EXPECT_EQ(Player::me()->getData("stage_time_unlock")["times"], 1);
}

TEST_F(NavigationJourney, MapReplaysAnExerciseInOrder) {
    // Stage 1102 is open but has no stars, so the avatar starts there, one past the finished 1101.
    setProgress(R"({"1101": {"stars": 2, "tasks": 5, "rounds": 1}, "1102": {"locked": 0}})");
    startOnMap();
    EXPECT_TRUE(avatarIsOn(1102));
    playPerfectly(1102);

    // The clover's prompt comes first, and all else waits beneath it in its old state.
    awaitPanel<WeixinSharePanel>();
    pupil.wait(2.5f).picture("stages-share-clover");
    EXPECT_EQ(item(1102)->stars(), 0);
    EXPECT_TRUE(item(1103)->isLocked());
    pupil.tap(pupil.look("share"));
    EXPECT_EQ(host.calls(host::weixin::kShare).size(), 1);

    // The tap on share lets the replay go on, and the waits below sample it: the stars count at
    // once, the award shows at 0.7 s, the avatar is on its way at 1.4 s and has arrived at 1.8 s.
    EXPECT_EQ(item(1102)->stars(), 3);
    pupil.wait(0.7f).picture("stages-award");
    EXPECT_TRUE(pupil.sees("stage_1102 > award"));
    EXPECT_TRUE(avatarIsOn(1102));
    pupil.wait(0.7f);
    EXPECT_EQ(timesPlayed("star_combo3.mp3"), 1);
    EXPECT_FALSE(avatarIsOn(1102));
    // The next stage opens on the avatar's arrival, not on its departure.
    EXPECT_TRUE(item(1103)->isLocked());
    pupil.wait(0.4f);
    EXPECT_TRUE(avatarIsOn(1103));
    EXPECT_FALSE(item(1103)->isLocked());
    EXPECT_EQ(awaitPanel<StagePanel>()->intent["stage_id"], 1103);

    VMessage::getInstance()->dispatch("share_callback", Json{{"errCode", -2}, {"tag", "clover"}});
    pupil.waitFor("分享失败，请重试").back().wait(4).picture("stages-map-played");
    EXPECT_EQ(pupil.read("stage_1107 > clover"), "1/2");

    openStage(1101);
    pupil.wait(1.3f).picture("stages-dialog-replay");
    EXPECT_EQ(pupil.read("tab1 > coins"), "x50");
    pupil.tap("btn_tab1").picture("stages-goals");
    // The tasks value 5 set above is 101 in binary, which fits these marks: goals 1 and 3 are done
    // and goal 2 is open.
    EXPECT_TRUE(pupil.sees("goal1 > done") && pupil.sees("goal2 > to_do") && pupil.sees("goal3 > done"));
    openPanel<TaskPanel>({{"stage_id", 1102}});
    pupil.wait(1.3f).picture("stages-tasks");
    EXPECT_EQ(pupil.findAll("done").size(), 3);
}

TEST_F(NavigationJourney, FinishedChapterIsCelebrated) {
    setProgress(R"({"1201": {"stars": 3}, "1202": {"locked": 0, "stars": 1}, "1203": {"locked": 0, "stars": 2},
                    "1204": {"locked": 0}})");
    startOnMap("四则运算");
    playPerfectly(1204);
    EXPECT_EQ(awaitPanel<WeixinSharePanel>()->intent["type"], 1);
    pupil.wait(2.5f).picture("stages-share-chapter");
    pupil.back().wait(3);
    // Going back declines the share, yet the replay beneath still has to run and give 1204 its
    // stars.
    EXPECT_TRUE(host.calls(host::weixin::kShare).empty());
    EXPECT_EQ(item(1204)->stars(), 3);

    pupil.back().waitFor("chapter_12 > passed").wait(1).picture("stages-chapters");
    // 3 + 1 + 2 from the progress set above and 3 from the perfect round make 9, out of 4 stages
    // with 3 stars each.
    EXPECT_EQ(pupil.read("chapter_12 > stars"), "9/12");
}

TEST_F(NavigationJourney, ClosedStagesOnlyExplainThemselves) {
    startOnMap();
    openStage(1107);
    pupil.waitFor("此关卡需要四叶草解锁");
    EXPECT_TRUE(scene()->isInForground());

    pupil.back();
    openChapter("期末总复习");
    openStage(1503);
    pupil.waitFor("期末大闯关将在考前两周开启").wait(0.5f).picture("stages-not-yet");
    EXPECT_TRUE(scene()->isInForground());
}

TEST_F(NavigationJourney, TargetStageOpensByItselfOnlyOnce) {
    startSignedIn();
    openScene<StageScene>({{"category_id", 11}, {"target_stage_id", 1101}, {"from", "task"}});
    EXPECT_EQ(awaitPanel<StagePanel>()->intent["from"], "task");
    EXPECT_TRUE(host.video.players().at(0).hidden) << "its video is preloaded";
    pupil.tap("开始闯关");
    // The whole intent is compared, so "from" has to be handed on and nothing else may be added to
    // it.
    EXPECT_EQ(awaitScene<KnowledgeScene>()->intent, (Json{{"stage_id", 1101}, {"from", "task"}}));

    // Returning to the same scene must not act on its target again, or a panel would open over the
    // map.
    VDirector::getInstance()->popSceneTo(1, true, true);
    EXPECT_TRUE(awaitScene<StageScene>()->isInForground());

    // Automatic play stops at the unlock panel for the locked 1102, while the open 1101 goes
    // straight on to its video.
    openScene<StageScene>({{"category_id", 11}, {"target_stage_id", 1102}, {"auto_play", 1}});
    awaitPanel<UnlockPanel>();
    openScene<StageScene>({{"category_id", 11}, {"target_stage_id", 1101}, {"auto_play", 1}});
    EXPECT_EQ(awaitScene<KnowledgeScene>()->intent["auto_play"], 1);
}

// The bands name the stages above them: in a tall window they keep as close to the stages as in a 4:3 one.
TEST_F(NavigationJourney, TheBandsStayUnderTheirStagesInATallWindow) {
    const auto bandBelowFirstStage = [&](Size frame) {
        // The frame size changes between quitting and launching, so the app lays itself out for it
        // from the start. The result is the height of the first stage above the first band.
        quit();
        Stage::getInstance()->setFrameSize(frame);
        launch();
        awaitNavigation();
        openMap();
        pupil.wait(1);
        return item(1101)->y() - map()->find("band_0")->y();
    };
    startSignedIn();
    const float fourByThree = bandBelowFirstStage({1024, 768});
    EXPECT_NEAR(bandBelowFirstStage({900, 1200}), fourByThree, 1);
    pupil.picture("stages-map-tall");
}

TEST_F(NavigationJourney, MapOfNoStagesIsEmptyAndOneThatCannotLoadCloses) {
    service.editContent("courses/primary_math",
                        [](Json& product) { product.at("chapters").elements()[0].at("stages") = Json::array(); });
    startOnMap();
    pupil.wait(1.5f);
    // Without stages to measure, the scrolled area is as wide as the screen, and no avatar is
    // placed.
    EXPECT_EQ(map()->getInnerContainerSize().width, kScreenWidth);
    EXPECT_FALSE(pupil.sees("avatar_bg"));

    pupil.back();
    service.addFault(Fault::status(503).on("stages"));
    // The visit above made the first read, so the second is the one that fails. Waiting for it
    // matters, because the category scene is in front at the tap and could satisfy the next wait
    // too early.
    pupil.tap("四则运算").waitUntil([&] { return service.reads("stages").size() == 2; });
    awaitScene<CategoryScene>();
}

}  // namespace
}  // namespace qm::test
