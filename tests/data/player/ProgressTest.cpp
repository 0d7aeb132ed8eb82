// Training, homework, the learning products, time online and the community.

#include "data/Client.h"
#include "engine/scene/Scheduler.h"
#include "net/Signing.h"
#include "tests/support/PlayerTest.h"

namespace qm::test {
namespace {

// The tests feed in small entries of their own. The numbers in an entry's key are the ids passed
// to the player afterwards, so "ks_stages-5" is what the calls with 5 read.
class PlayerProgress : public PlayerTest {
protected:
    static void cache(const char* key, const char* text) {
        receive({{{"type", "entry"}, {"key", key}, {"data", Json::tryParse(text).value()}}});
    }

    // The "data" of the records that the service has been sent.
    std::vector<Json> sent(const std::string& type) {
        // Lets records on their way arrive first. Reading does not use them up, so a test may ask
        // for the same type twice.
        settle();
        std::vector<Json> data;
        for (const Json& record : service.records(type)) data.push_back(record["data"]);
        return data;
    }

    // Moves the clock and the scheduler together, one second at a time, so that timers run at each
    // second in between. Advancing the clock alone, as the midnight test does, skips them.
    void passSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(1);
            Scheduler::getInstance()->update(1);
        }
    }

    // Stage 1 needs two passed rounds before stage 2 opens. Its 10 coins are shared by the two
    // questions of the exam, so each right answer is worth 5.
    static void cacheArithmetic() {
        cache("ks_stages-5", R"({"scenario_current_no": 1, "stages": [
            {"id": 1, "rounds": 2, "time_limit": 10, "round_award": {"coins": 10},
             "chips_rule": [{"rounds_ge": 1, "chips": 1}, {"rounds_ge": 2, "chips": 2}], "me": {"rounds": 0}},
            {"id": 2, "me": {"opened": 0}}]})");
        cache("ks_exercise-5-1",
              R"({"exams": [{"questions": [1, 2]}], "questions": {"1": {"id": 1}, "2": {"id": 2}}})");
    }

    // Starts a new round of stage 1 and expects every answer to be accepted. The result refers to
    // the player's live record, so answers and ticks that follow show up in it.
    static const Json& playRound(std::string_view answers) {
        player().getKsExercise(5, 1, true);
        for (const char mark : answers) EXPECT_TRUE(player().finishKsExerciseQuestion({}, mark == 'R'));
        return player().getKsExercise();
    }
};

TEST_F(PlayerProgress, TrainingGrantsItsBoxOnceAndLowersTheMistakes) {
    EXPECT_TRUE(player().getTrain(4, true).isNull());
    cache("m_categories-1-2", R"([{"id": 4, "mistakes": 1}])");
    // The box opens at two right answers. With rates of 0 and 100 the draw can only give the gem,
    // which keeps the test free of chance.
    cache("revision-4", R"({"grade_id": 1, "course_id": 2, "questions": [{"id": 1}, {"id": 2}, {"id": 3}],
        "rule": {"box": {"type": "corrects_ge", "value": 2}},
        "award": {"box": {"random": [{"rate": 0, "coins": 5}, {"rate": 100, "gems": 1}]}}})");
    const int gems = profile("gems");
    const Json& record = player().getTrain(4, true);
    for (int i = 0; i < 2; ++i) {
        player().trainTimeCountAdd();
        player().finishTrainQuestion({}, 1);
    }
    // Takes back the second right answer. One of three questions right gives a rate of 33, but the
    // box already granted stays in the record.
    ASSERT_TRUE(player().useMarktimeMagicInTrain());
    EXPECT_EQ(record["current_no"], 2);
    EXPECT_EQ(record["duration"], 1);
    EXPECT_EQ(record["correct_rate"], 33);
    EXPECT_EQ(record["box_award"], Json({{"coins", 0}, {"experiences", 0}, {"gems", 1}}));

    player().finishTrainQuestion({}, 0);
    // This is the second right answer again, and the profile still gains just one gem. It also
    // ends the round, which is why finishTrain() has nothing left to finish.
    player().finishTrainQuestion({}, 1);
    EXPECT_FALSE(player().finishTrain());
    EXPECT_EQ(profile("gems"), gems + 1);
    EXPECT_EQ(player().getEvent("m_reduce"), Json({{"from_mistakes", 1}, {"to_mistakes", 0}, {"category_id", 4}}));
    EXPECT_EQ(sent("revision").at(0)["answer"].size(), 3);

    // An entry without questions gives a round that accepts no answer.
    cache("revision-4", "{}");
    player().getTrain(4, true);
    EXPECT_FALSE(player().finishTrainQuestion({}, 1));
}

TEST_F(PlayerProgress, HomeworkLogsEachNewAnswerAndEachFinishedVideo) {
    cache("homework-3", R"({"steps": [{"type": "question", "question_id": 8}, {"type": "video", "knowledge_id": 8}]})");
    const Json answer = Json::array({"4"});
    player().finishHomeworkQuest(3, 8, answer, 0, 100, 5);
    player().finishHomeworkVideo(3, 8, 100, 40, false);
    // Neither an attempt with 0 nor an unfinished video is worth a record, though both count in
    // the homework's own state below.
    EXPECT_FALSE(player().hasSyncData());
    player().finishHomeworkQuest(3, 8, answer, 1, 200, 6);
    player().finishHomeworkQuest(3, 8, answer, 1, 300, 7);
    // Question 9 is not among the steps, so its 7 seconds are not added anywhere.
    player().finishHomeworkQuest(3, 9, answer, 1, 300, 7);
    player().finishHomeworkVideo(3, 8, 200, 30, true);
    player().finishHomeworkVideo(3, 8, 300, 90, true);

    killAndRestart();
    const Json homework = player().getHomework(3);
    EXPECT_EQ(homework["started"], 1);
    EXPECT_EQ(homework["steps"][0]["begin_time"], 100);
    // The three attempts at question 8 add up, 5 + 6 + 7 = 18, while the record sent below holds
    // only the 6 seconds of the attempt that was logged.
    EXPECT_EQ(homework["steps"][0]["duration"], 18);
    // The 40 seconds from before the video was finished stay, whereas the record carries the 30 of
    // the call that finished it.
    EXPECT_EQ(homework["steps"][1]["view_time"], 40);
    player().syncToServer("start_app");
    ASSERT_EQ(sent("homework_question").size(), 1u);
    EXPECT_EQ(sent("homework_question")[0]["duration"], 6);
    ASSERT_EQ(sent("homework_video").size(), 1u);
    EXPECT_EQ(sent("homework_video")[0]["view_time"], 30);
}

TEST_F(PlayerProgress, ArithmeticPassesOpenTheNextStageAndPayUpToTheLimit) {
    cacheArithmetic();
    const int coins = profile("coins");
    const Json& round = playRound("RW");
    // A wrong answer does not move the round on: it stays at question 2 until the right answer
    // below passes it.
    EXPECT_EQ(round["current_no"], 2);
    EXPECT_EQ(round["continuous_right"], 0);
    EXPECT_EQ(round["coins"], 5);
    player().finishKsExerciseQuestion({}, 1);
    EXPECT_EQ(round["pass"], true);
    EXPECT_EQ(player().getKsStage(5, 2)["me"]["opened"], 0);

    playRound("RR");
    EXPECT_EQ(player().getKsStage(5, 2)["me"]["opened"], 1);
    // Both chip rules have been met by the second pass, 1 + 2 = 3.
    EXPECT_EQ(player().getKsStage(5, 1)["me"]["pending_chips"], 3);
    EXPECT_EQ(playRound("RR")["coins"], 0);
    // Two passes pay 10 coins each. The third is past the limit, which follows the stage's 2
    // rounds until max_rounds is set further down.
    EXPECT_EQ(profile("coins"), coins + 20);
    ASSERT_EQ(waitingMessages("ks_change-5-1").size(), 1u);
    EXPECT_EQ(waitingMessages("ks_change-5-1")[0]["me"]["rounds"], 0);
    EXPECT_EQ(waitingMessages("ks_change-5-2").at(0)["me"]["opened"], 0);

    player().editData("ks_stages-5").at("stages").elements()[0].at("round_award").at("max_rounds") = 9;
    EXPECT_EQ(playRound("R")["coins"], 5);
}

TEST_F(PlayerProgress, ArithmeticRoundsThatFailOrAreLeftAreOnlyLogged) {
    cacheArithmetic();
    // The round takes three wrong answers and then fails, although the exam has only two
    // questions.
    EXPECT_EQ(playRound("RWWW")["pass"], false);
    const Json& round = playRound("R");
    for (int i = 0; i < 20; ++i) player().ksExerciseTimeCountAdd();
    // The limit is 10, so the eleventh tick ends the round and the other nine change nothing. The
    // coins of its right answer are lost.
    EXPECT_EQ(round["duration"], 11);
    EXPECT_EQ(round["coins"], 0);
    playRound("R");
    EXPECT_FALSE(player().finishKsExercise());

    // Three rounds were started and three are logged, but only two count for the day.
    EXPECT_EQ(player().getData("ks_stages-5")["rounds_day"], 2);
    EXPECT_EQ(player().getKsStage(5, 1)["me"]["rounds"], 0);
    EXPECT_EQ(sent("ks_exercise").at(2)["completed"], 0);
}

TEST_F(PlayerProgress, StoryMovesOnOnlyFromItsCurrentPiece) {
    cacheArithmetic();
    cache("ks_scenario-5", R"({"slides": [{"no": 1, "next_no": 4}, {"no": 2, "next_no": 9}]})");
    // The story stands at piece 1, so piece 2 is refused. The attempt is still logged, which makes
    // two records in the end.
    EXPECT_FALSE(player().ksReadScenario(5, 2));
    EXPECT_TRUE(player().ksReadScenario(5, 1));
    EXPECT_EQ(player().getData("ks_stages-5")["scenario_current_no"], 4);
    EXPECT_EQ(sent("ks_read_scenario").size(), 2u);
}

TEST_F(PlayerProgress, PhonicsUnlocksInDisplayOrderAndCompletesOnce) {
    // Stage 9 stands before stage 2 in the entry, and that order decides what opens next, not the
    // size of the ids.
    cache("pd_category-6-1",
          R"({"stages": {"9": {"id": 9, "status": 0}, "2": {"id": 2, "status": 0, "unlocked": 0}}})");
    const Json& stages = player().getData("pd_category-6-1")["stages"];
    player().finishPdStage(6, 1, 9, {{"completed", 0}});
    EXPECT_EQ(stages["2"]["unlocked"], 0);
    player().finishPdStage(6, 1, 9, {{"completed", 1}});
    EXPECT_EQ(stages["2"]["unlocked"], 1);
    EXPECT_TRUE(waitingMessages("pd_complete-1").empty());
    // Repeating the last stage must not announce completion again, and 77 is not a stage of this
    // category. The five calls in this test leave four records.
    for (const int stage : {2, 2, 77}) player().finishPdStage(6, 1, stage, {{"completed", 1}});

    EXPECT_EQ(waitingMessages("pd_complete-1").size(), 1u);
    ASSERT_EQ(waitingMessages("pd_change-2").size(), 1u);
    EXPECT_EQ(waitingMessages("pd_change-2")[0]["unlocked"], 0);
    EXPECT_EQ(sent("pd_round").size(), 4u);
}

TEST_F(PlayerProgress, OnlineTimeIsSavedAsItGoesAndStartsAgainAtMidnight) {
    player().onlineResume();
    settle();
    passSeconds(40);
    killAndRestart();
    // The time is saved at intervals, so of the 40 seconds the kill loses those since the last
    // save. A pause saves at once, so the next 5 are all kept: 31 + 5 = 36.
    EXPECT_EQ(player().onlineGetTime(), 31);
    passSeconds(5);
    player().onlinePause();
    killAndRestart();
    EXPECT_EQ(player().onlineGetTime(), 36);
    EXPECT_EQ(service.actions("online_log").size(), 1u);

    // The jump passes midnight without running a timer. The new day is noticed during the seconds
    // that follow, when the count starts again and a second report goes out.
    clock.advance(14 * 3600);
    passSeconds(61);
    EXPECT_LE(player().getData("local.online.life")["duration"].asInt(), 2);
    settle();
    EXPECT_EQ(service.actions("online_log").size(), 2u);
}

TEST_F(PlayerProgress, FailedStartReportIsTriedAgain) {
    service.addFault(demo::Fault::status(503).once());
    player().onlineStart();
    settle();
    // The seconds are waited one after another and the reports are totals: 1 after 2990 seconds, 2
    // after 3010, 3 after 4010, and still 3 after 6010.
    for (const auto& [seconds, reports] : {std::pair{2990, 1u}, {20, 2u}, {1000, 3u}, {2000, 3u}}) {
        passSeconds(seconds);
        settle();
        EXPECT_EQ(service.actions("online_log").size(), reports) << seconds;
    }
}

TEST_F(PlayerProgress, BottleIsEmptiedIntoTheProfile) {
    player().addProfile(200, 0, 0, 0);
    EXPECT_EQ(player().pickExpBottle()["experiences"], 120);
    EXPECT_EQ(profile("level"), 7);
    // The sum of 480 exceeds the 430 used up on the way to level 7, which leaves 50 towards the
    // next.
    EXPECT_EQ(profile("current_experiences"), 160 + 200 + 120 - 430);
    EXPECT_EQ(player().getExpBottle()["experiences"], 0);
    EXPECT_EQ(sent("sign").size(), 1u);
}

TEST_F(PlayerProgress, RedEnvelopeActionsCarryTheirOwnChecksum) {
    service.addFault(demo::Fault::status(503));
    // The time is part of the signed text, so it must be the same second in which the actions are
    // signed. The replies may all fail, since only the requests are examined.
    const std::string time = std::to_string(Client::serverTime());
    player().pocketQiang("task", {}, this);
    player().pocketDrawCash({}, this);
    settle();
    for (const std::string type : {"pocket_open", "pocket_draw"}) {
        const int checksum = codeSign("type=" + type + "&user_id=1001&device_id=scripted-device&st=" + time);
        EXPECT_EQ(service.actions(type).at(0).param("cs"), std::to_string(checksum));
    }
    EXPECT_EQ(service.actions("pocket_open").at(0).param("pocket_type"), "task");
}

TEST_F(PlayerProgress, CommunityEntriesShowThePupilsOwnState) {
    cache("clan", R"({"members": [{"id": 1, "stars": 50}, {"id": 2, "stars": 41}, {"id": 1001, "stars": 0}]})");
    // The entry gives the pupil, 1001, no stars, which would mean third place. Rank 2 shows that
    // the pupil's own figure is used instead.
    EXPECT_EQ(player().getClan()["current_no"], 2);

    cache("banjis", "[]");
    EXPECT_TRUE(player().getBanji().isNull());
    cache("banjis",
          R"([7, {"groups": [{"members": [{"id": 1001, "current_no": 4, "thumbups": 6, "realname": "林小岚"}]}]}])");
    // The entry 7 is no object and is passed over but keeps its place, so the class is still at
    // index 1. Its group takes over the figures of the member who is the pupil.
    const Json group = player().getBanji()[1]["groups"][0];
    EXPECT_EQ(group["current_no"], 4);
    EXPECT_EQ(group["me_thumbups"], 6);
    EXPECT_EQ(group["realname"], "林小岚");

    cache("thumbup_logs", R"([{"from_user_id": 1}, {"from_user_id": 2}])");
    cache("messages", R"({"unreads": 2, "messages": [{"id": 1, "unread": 1}, {"id": 2, "unread": 1}]})");
    // With the service stopped, both changes have to be made and saved on the device. Only the
    // matching entry is marked, and the reply waits to be synced.
    service.stop();
    player().replyedThumbUp(2);
    player().viewMessageLocal(2);
    killAndRestart();
    EXPECT_EQ(player().getData("thumbup_logs").dump(), R"([{"from_user_id":1},{"from_user_id":2,"replyed":1}])");
    EXPECT_EQ(player().getUnreads(), 1);
    EXPECT_TRUE(player().hasSyncData());
}

}  // namespace
}  // namespace qm::test
