/*
 * Plays rounds against the chapter held by the player while the service is stopped, and checks
 * what the answers do to the round's record, the pupil's progress, the profile and the waiting
 * messages. A test starts a round with play(), where each R or W stands for one right or wrong
 * answer, adds more with answer(), and reads the live result through record() and progress(). What
 * is owed to the service stays on the device until sentRecords() starts it again and syncs. Some
 * tests restart the player in between, to show which state survives.
 */
#include "base/JsonTools.h"
#include "tests/support/PlayerTest.h"

namespace qm::test {
namespace {

constexpr int kFirst = 1101;
constexpr int kWithClover = 1102;
constexpr int kTrap = 1104;
constexpr int kTimed = 1105;
constexpr int kHidden = 1107;

// The service is out of reach, so what is seen here was settled on the device.
class PlayerExercise : public PlayerTest {
protected:
    PlayerExercise() {
        // The chapter has to be loaded before the service stops, because the rounds are then
        // played from what the player already holds.
        loadChapter();
        service.stop();
    }

    static const Json& record() { return player().getExercise(); }
    // Hands out the player's own cached stage and not a copy, so a change made through it affects
    // the rounds that follow. The id must be in the chapter's list, because the result of
    // findById() is dereferenced directly.
    static Json& editStage(int id) { return *findById(player().editData("stages-11"), id); }

    // The service stays running after this call. The sync must settle before the records are read,
    // or they could still be on their way.
    std::vector<Json> sentRecords(const std::string& type) {
        service.start();
        player().syncToServer("test");
        settle();
        return service.records(type);
    }
};

TEST_F(PlayerExercise, PerfectPlayPaysUnlocksAndTellsTheMap) {
    const Json before = player().getProfile();
    const Json untouched = progress(kFirst);
    player().setVideoTime(kFirst, 10);
    play(kFirst, "RRRR", "ntask_");
    EXPECT_EQ(record()["star_poses"], Json::array({60, 80, 100}));
    EXPECT_EQ(record()["chapter"], "1-1");
    // Four right answers of five make 80 percent, which reaches the second of the marks 60, 80 and
    // 100 but not the third.
    EXPECT_EQ(record()["stars"], 2);
    EXPECT_EQ(record()["tasks"], 5);
    answer("R");

    const std::pair<const char*, int> gains[] = {
        {"coins", 100 + 50}, {"experiences", 40 + 20}, {"gems", 3 + 2}, {"stars", 3}, {"times", 5}, {"finished", 5}};
    for (const auto& [figure, gain] : gains) EXPECT_EQ(profile(figure) - before[figure].asInt(), gain) << figure;
    // The record accounts for 3 of the 5 gems gained; the other 2 reach the profile outside it.
    EXPECT_EQ(record()["gems"], 3);
    EXPECT_EQ(player().getEvent("s1101-task_award"), Json({{"from", 5}, {"to", 7}, {"stage_id", kFirst}}));
    EXPECT_EQ(progress(kWithClover)["locked"], 0);
    // The messages carry the state from before the round: the stage equals the copy taken at the
    // start, and the next stage is still locked in its message although its progress already shows
    // it open.
    EXPECT_EQ(waitingMessages("stage_change").at(0)["data"], untouched);
    EXPECT_EQ(waitingMessages("stage_unlock").at(0)["data"]["locked"], 1);
    EXPECT_EQ(waitingMessages("cate_move").at(0)["to_stage"], kWithClover);

    // The fifth answer has closed the round, so leaving it or answering once more is refused and
    // adds no second record.
    EXPECT_FALSE(player().finishExercise());
    EXPECT_FALSE(player().finishExerciseQuestion({}, 1));
    const auto sent = sentRecords("exercise");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"]["tag"], "ntask_");
    EXPECT_EQ(sent[0]["data"]["answer"][4]["duration"], 1);
}

TEST_F(PlayerExercise, ReplaysPayNoGemTwiceAndAreSaved) {
    const int gems = profile("gems");
    // Three of five right is 60 percent, enough for the first star; the next round earns all
    // three.
    play(kFirst, "RWRWR");
    play(kFirst, "RRRRR");
    EXPECT_FALSE(player().hasEvent("s1101-review_award"));
    play(kFirst, "RRRRR");
    EXPECT_EQ(record()["coins"], 25);
    EXPECT_EQ(profile("gems") - gems, 3 + 2);
    EXPECT_EQ(player().getEvent("s1101-review_award")["rounds"], 3);
    // Three rounds leave a single stage_change, which keeps the state from before the first of
    // them, hence 0 stars.
    ASSERT_EQ(waitingMessages("stage_change").size(), 1u);
    EXPECT_EQ(waitingMessages("stage_change")[0]["data"]["stars"], 0);
    EXPECT_EQ(waitingMessages("cate_move").size(), 1u);

    killAndRestart();
    EXPECT_EQ(player().getCateStages(kChapter)[0]["me"]["rounds"], 3);
    EXPECT_EQ(player().getProductCates(kProduct)[0]["me"]["stars"], 3);
}

TEST_F(PlayerExercise, PlayWithoutAStarOpensNothing) {
    // Two of five right is 40 percent, below the first mark of 60, so the round pays no coins and
    // does not count in rounds.
    play(kFirst, "RWWWR");
    EXPECT_EQ(record()["coins"], 0);
    EXPECT_EQ(progress(kFirst)["rounds"], 0);
    EXPECT_EQ(progress(kWithClover)["locked"], 1);
    EXPECT_TRUE(waitingMessages("cate_move").empty());
}

TEST_F(PlayerExercise, EachStageGivesOneClover) {
    // Replaying the same stage adds no second clover. The hidden stage needs two, so it opens only
    // when 1103 gives its own.
    play(kWithClover, "RRRRR");
    play(kWithClover, "RRRRR");
    EXPECT_EQ(progress(kHidden)["clovers"], 1);
    EXPECT_EQ(progress(kHidden)["locked"], 1);
    play(1103, "RRRRR");
    EXPECT_EQ(progress(kHidden)["locked"], 0);
    ASSERT_EQ(waitingMessages("clover_get").size(), 1u);
    EXPECT_EQ(waitingMessages("clover_get")[0]["data"]["clovers"], 2);
}

TEST_F(PlayerExercise, EachTypeOfStageEndsInItsOwnWay) {
    // The third answer does not end this stage: the position goes back to 1, and two more answers,
    // W and R, bring all three stars despite the mistakes.
    play(kTrap, "WRR");
    EXPECT_EQ(record()["current_no"], 1);
    EXPECT_EQ(record()["star_poses"], Json::array({15, 50, 85}));
    answer("WR");
    EXPECT_EQ(progress(kTrap)["stars"], 3);

    // Two wrong answers leave hp at 1, and a third completes the round.
    play(kHidden, "WW");
    EXPECT_EQ(record()["hp"], 1);
    answer("W");
    EXPECT_EQ(record()["completed"], 1);

    play(kTimed, "RRR");
    while (record()["duration"] != 180) player().exerciseTimeCountAdd();
    // The limit is inclusive: at 180 the round is still open, and the next tick ends it with the
    // star its three right answers earned.
    EXPECT_EQ(record()["completed"], 0);
    player().exerciseTimeCountAdd();
    EXPECT_EQ(progress(kTimed)["stars"], 1);
}

TEST_F(PlayerExercise, LastStarCompletesTheChapterAndTheDailyTask) {
    receive({{{"type", "task"}, {"data", {{"status", 0}, {"task", {{"type", "stage"}, {"stage_id", kFirst}}}}}}});
    // The chapter completes only when its stages have stars, so the other nine get one each. With
    // the 3 stars earned below, the chapter total is 9 + 3 = 12.
    for (int id = kFirst + 1; id <= 1110; ++id) editStage(id).at("me").at("stars") = 1;
    const int days = profile("days");
    play(kFirst, "RRRRR", "task");
    EXPECT_EQ(player().getCategory(kChapter)["me"], Json({{"stars", 12}, {"completed", true}, {"clovers", 0}}));
    EXPECT_EQ(waitingMessages("cate_completed").size(), 1u);
    EXPECT_EQ(player().getTask()["times"], 5);
    EXPECT_EQ(profile("days"), days + 1);
    EXPECT_EQ(waitingMessages("task_change").at(0)["from_data"]["status"], 0);
}

TEST_F(PlayerExercise, AnswersAreSentWhenThePupilLeavesOrTheStageVanishes) {
    const int coins = profile("coins");
    play(kFirst, "RRRR");
    EXPECT_FALSE(player().finishExercise());
    play(kFirst, "RRRR");
    // The stage list is emptied while a round is open, so the last answer finds no stage to credit
    // and the coins stay put. The record is kept all the same.
    receive({{{"type", "stages"}, {"category_id", kChapter}, {"data", Json::array()}}});
    answer("R");
    EXPECT_EQ(profile("coins"), coins);

    const auto sent = sentRecords("exercise");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["data"]["completed"], 0);
    EXPECT_EQ(sent[0]["data"]["end_time"], 0);
    // Nothing was paid on the device, so this gain arrives through the sync.
    EXPECT_GT(profile("coins"), coins);
}

TEST_F(PlayerExercise, KilledRoundIsSentAsIfItHadBeenLeft) {
    play(kFirst, "RWR");
    // Taking back the third answer leaves R and W, the same two answers as in the round that is
    // played and left further down.
    ASSERT_TRUE(player().useMarktimeMagic());
    EXPECT_TRUE(sentRecords("exercise").empty()) << "it is still being played";
    killAndRestart();
    EXPECT_TRUE(player().hasSyncData());
    // The second restart must not record the recovered round again: just two records are expected
    // at the end, the killed round first and the left one second.
    killAndRestart();
    player().getProductCates(kProduct);
    player().getCateStages(kChapter);
    play(kFirst, "RW");
    player().finishExercise();
    settle();

    const auto records = sentRecords("exercise");
    ASSERT_EQ(records.size(), 2u);
    for (const auto& [name, value] : records[1]["data"].members()) {
        if (name != "answer") {
            EXPECT_EQ(records[0]["data"][name.view()], value);
        }
    }
    EXPECT_EQ(records[0]["data"]["answer"].size(), 2);
}

TEST_F(PlayerExercise, RoundWhoseOnlyAnswerWasTakenBackLeavesNoRecord) {
    // Once its one answer is taken back the round is empty, so the restart finds nothing worth
    // sending.
    play(kFirst, "W");
    ASSERT_TRUE(player().useMarktimeMagic());
    killAndRestart();
    EXPECT_TRUE(sentRecords("exercise").empty());
}

TEST_F(PlayerExercise, TimeMagicTakesBackTheLastAnswer) {
    play(kFirst, "");
    EXPECT_FALSE(player().useMarktimeMagic());
    answer("RWR");
    // The third answer goes together with its second and its point: duration falls from 3 to 2 and
    // corrects from 2 to 1. Position 2 shows 0 because it was answered wrongly, the later ones
    // because they are open.
    ASSERT_TRUE(player().useMarktimeMagic());
    EXPECT_EQ(record()["current_no"], 3);
    EXPECT_EQ(record()["duration"], 2);
    EXPECT_EQ(record()["corrects"], 1);
    EXPECT_EQ(record()["question_status"], Json::array({1, 0, 0, 0, 0}));

    // The trap has gone round, so the answer taken back is that of the last position.
    play(kTrap, "RWR");
    ASSERT_TRUE(player().useMarktimeMagic());
    EXPECT_EQ(record()["current_no"], 3);
    EXPECT_EQ(record()["question_status"], Json::array({1, 0, 0}));
    EXPECT_TRUE(player().useMarktimeMagic());
    answer("R");
    EXPECT_FALSE(player().useMarktimeMagic()) << "the three magics are spent";

    // The dumped text is compared, so the order of the keys matters too.
    EXPECT_EQ(sentRecords("use_magic").at(0)["data"].dump(),
              R"({"type":1,"ext":{"where":"exercise","stage_id":1101,"position":"3/5","is_answer_right":1}})");
    EXPECT_EQ(service.user()["items"]["1"][0]["count"], 0);
}

TEST_F(PlayerExercise, VideoTasksArePaidOnce) {
    editStage(kFirst).at("task") = Json::parse(R"([
        {"type": "v", "rule": {"type": "video_gt", "value": 30}, "award": {"gems": 4}},
        {"type": "v", "rule": {"type": "video_gt", "value": 60}, "award": {"coins": 9}},
        {"type": "v", "rule": {"type": "video_gt", "value": 90}}])");
    const int gems = profile("gems");
    player().setVideoTime(kFirst, 60);
    // The three tasks take the count from 4 to 7. A time of 60 meets the first two rules at once,
    // so one event covers the step from 4 to 6.
    EXPECT_EQ(progress(kFirst)["tasks"], 6);
    EXPECT_EQ(player().getEvent("s1101-task2_award"),
              Json({{"from", 4}, {"type", "v"}, {"to", 6}, {"stage_id", kFirst}}));
    EXPECT_FALSE(player().hasEvent("s1101-task_award"));

    player().getExercise(kFirst, true);
    player().setVideoTime(kFirst, 90);
    player().reloadExerciseTask();
    EXPECT_EQ(record()["tasks"], 7);
    EXPECT_TRUE(player().hasEvent("s1101-task_award"));
    answer("RRRRR");
    // The 4 gems of the first video task are paid once, although the later time of 90 meets its
    // rule as well; the round adds 3.
    EXPECT_EQ(profile("gems") - gems, 4 + 3);
    ASSERT_EQ(waitingMessages("stage_change").size(), 1u);
    EXPECT_EQ(waitingMessages("stage_change")[0]["data"]["tasks"], 0);
    EXPECT_EQ(sentRecords("view_video").size(), 3u);
}

TEST_F(PlayerExercise, NewExamsAreFetchedOnceAllArePlayed) {
    for (int exam = 0; exam < 3; ++exam) {
        // While an unplayed exam is left there is nothing to fetch and the call returns false.
        // Each getExercise() uses one up, so after three the call returns true and the callback is
        // heard.
        EXPECT_FALSE(player().preloadExercise(kFirst, {}, this));
        player().getExercise(kFirst, true);
    }
    bool playable = false;
    EXPECT_TRUE(player().preloadExercise(
        kFirst, [&](bool ok, auto&) { playable = ok; }, this));
    // The callback writes to a local by reference, so it has to be delivered before the test
    // returns.
    settle();
    EXPECT_TRUE(playable);
}

TEST_F(PlayerExercise, PoolsAndEmptyEntriesMakeSoundRecords) {
    const auto cache = [](const char* entry) {
        receive({{{"type", "exercise"}, {"stage_id", kFirst}, {"data", Json::parse(entry)}}});
    };
    EXPECT_FALSE(player().finishExerciseQuestion({}, 1));
    EXPECT_TRUE(player().getExercise(9999, true).isNull());

    // The exam names question 1, but the entry holds no such question. The record still gets its
    // three star marks, all 0, and takes no answer.
    cache(R"({"version": "v2", "exams": [{"questions": [1]}]})");
    EXPECT_EQ(player().getExercise(kFirst, true)["star_poses"], Json::array({0, 0, 0}));
    EXPECT_FALSE(player().finishExerciseQuestion({}, 1));

    cache(R"({"pool": [{"id": 1, "name": "加法", "questions": [{"id": 1}, {"id": 2}, {"id": 3}]}]})");
    play(kFirst, "RRR");
    // A round drawn from a pool keeps no status for each position, yet it still ends after its
    // three questions and earns a star.
    EXPECT_EQ(record()["question_status"], Json::array());
    EXPECT_EQ(progress(kFirst)["stars"], 1);
}

}  // namespace
}  // namespace qm::test
