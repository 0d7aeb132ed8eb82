/*
 * Checks the player's rules as plain functions on Json values, with no client or service: judging
 * records, levels, grades, bottle and energy refills, exams, question pools, rewards, tasks, the
 * way on and the board. Most tests run a small table of inputs placed on both sides of a limit.
 * Records are built the same way throughout: newRecord(), one logAnswer() per mark, then
 * tallyAnswers() before any rule is asked. Where chance is involved, the seed is fixed or passed
 * in.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/player/rules/AnswerSheet.h"
#include "data/player/rules/BoardRules.h"
#include "data/player/rules/Exams.h"
#include "data/player/rules/ProfileRules.h"
#include "data/player/rules/StageRules.h"
#include "engine/core/Random.h"

namespace qm {
namespace {

// The text must be valid JSON, as the value is taken without a check.
Json json(std::string_view text) {
    return Json::tryParse(text).value();
}

std::vector<int> column(const Json& rows, const char* name) {
    std::vector<int> values;
    for (const Json& row : rows.elements()) values.push_back(row[name].asInt());
    return values;
}

TEST(Rules, JudgeARecord) {
    const struct {
        const char* type;
        Json value;
        std::string_view answers;
        Json details;
        bool done;
    } cases[] = {
        {"continuous-corrects_gt", 3, "RRWRRR", {}, true},
        {"continuous-corrects_gt", 3, "RRWRR", {}, false},
        {"corrects_gt", 2, "RWR", {}, true},
        {"corrects_ge", 3, "RWR", {}, false},
        {"durations-corrects_gt", Json::array({30, 2}), "RR", {{"duration", 30}}, true},
        {"durations-corrects_gt", Json::array({30, 2}), "RR", {{"duration", 31}}, false},
        {"durations-corrects_gt", Json::array({30, 2}), "RW", {{"duration", 5}}, false},
        {"duration_lt", 30, "R", {{"duration", 30}, {"completed", 1}}, true},
        {"duration_lt", 30, "R", {{"duration", 5}}, false},
        {"correct-percent_gt", 66, "RRW", {{"question_count", 3}}, true},
        {"correct-percent_gt", 67, "RRW", {{"question_count", 3}}, false},
        {"correct-percent_gt", 1, "R", {{"question_count", 0}}, false},
        {"correct-percent_gt", 50, "R", {{"total_no", 2}}, true},
        {"video_gt", 0, "R", {}, false},
    };
    for (const auto& each : cases) {
        Json record = newRecord(each.details, 0);
        for (const char mark : each.answers) logAnswer(record, {}, mark == 'R', 0);
        // The rules judge the tallied record, so this has to come after the last answer.
        tallyAnswers(record);
        EXPECT_EQ(isRuleDone({{"type", each.type}, {"value", each.value}}, record), each.done) << each.type << record;
    }
}

TEST(Rules, LevelsRiseByTheThresholds) {
    // 250 pays the first 100 and leaves 150 of the 200 needed next, hence level 1.
    EXPECT_EQ(climbLevels(json("[100, 200]"), 0, 250), (LevelProgress{1, 150, 200}));
    // A start far below zero counts as level 0.
    EXPECT_EQ(climbLevels(json("[100, 200]"), -2000000000, 99), (LevelProgress{0, 99, 100}));
    // Once the thresholds are used up, the result is level 100 with fixed figures; what is left
    // over, here 50, is not shown.
    EXPECT_EQ(climbLevels(json("[100, 100]"), 0, 250), (LevelProgress{100, 1000000, 1000000}));
    EXPECT_EQ(climbLevels("none", 0, 0).level, 100);
}

TEST(Rules, GradesFallIntoSections) {
    // The first section runs up to 16 and the second from 17 to 29.
    for (const auto& [grade, section] : {std::pair{0, 10}, {16, 10}, {17, 20}, {29, 20}, {30, 30}})
        EXPECT_EQ(gradeSectionOf(grade), section);
    // A section's id gives its first grade, such as 20 to 17, while a grade like 15 gives itself.
    for (const auto& [id, grade] : {std::pair{0, 11}, {10, 11}, {15, 15}, {20, 17}, {30, 31}})
        EXPECT_EQ(firstGradeOf(id), grade);
}

TEST(Rules, BottleFillsUpToTheLevelsCapacity) {
    const Json rules = json(R"({"grow_per_minute": 2, "min": 10, "capaticy": [100, 150]})");
    const struct {
        int level;
        std::int64_t minutes;
        int experiences;
    } cases[] = {{1, 4, 0}, {1, 10, 20}, {0, 80, 100}, {9, 80, 150}, {1, -50, 0}, {1, 1'500'000'000, 100}};
    for (const auto& [level, minutes, experiences] : cases) {
        EXPECT_EQ(bottleContent(rules, {{"level", level}}, minutes * 60)["experiences"], experiences) << minutes;
    }
    // 20 of the first capacity, 100, as no level is given.
    EXPECT_DOUBLE_EQ(bottleContent(rules, {}, 600)["exp_rate"].asDouble(), 0.2);
    EXPECT_EQ(bottleContent({{"grow_per_minute", 2}}, {}, 600), Json({{"experiences", 0}, {"exp_rate", 0.0}}));
}

TEST(Rules, EnergyComesBackTickByTick) {
    // Tick 100 of 60 seconds starts at 6000, so the next point comes at 6060. By 9000, 50 ticks
    // have passed and max holds the points at 5.
    Json energy{{"current", 2}, {"max", 5}, {"tick", 100}, {"tick_interval", 60}};
    for (const auto& [now, points] : {std::pair{5900, 2}, {6059, 2}, {6060, 3}, {9000, 5}})
        EXPECT_EQ(currentEnergy(energy, now), points);
    // With no interval nothing grows back, and nothing is divided by zero.
    energy.at("tick_interval") = 0;
    EXPECT_EQ(currentEnergy(energy, 9000), 2);
}

TEST(Rules, ExamsArePlayedInOrderAndThenEvenly) {
    Json entry = json(R"({"questions": {"1": {"id": 1}, "2": {"id": 2}, "3": {"id": 3}}, "exams": [
        {"questions": [1, 99, 2], "usetimes": 0}, {"questions": [2], "usetimes": 2}, {"questions": [3], "usetimes": 0}]})");
    // Question 99 is not in the list, so it is skipped and exercise_index stays without a gap.
    // takeExam() also raises usetimes in entry, which sends the next call to the third exam.
    EXPECT_EQ(takeExam(entry), json(R"([{"id": 1, "exercise_index": 1}, {"id": 2, "exercise_index": 2}])"));
    EXPECT_EQ(takeExam(entry)[0]["id"], 3);
    EXPECT_EQ(column(entry["exams"], "usetimes"), (std::vector{1, 2, 1}));

    Random::seed(1);
    std::set<int> openers;
    for (int i = 0; i < 30; ++i) {
        // Drawing from a copy keeps usetimes at 1, 2, 1, so the first and third exams stay tied as
        // least used and both turn up over 30 draws.
        Json copy = entry;
        openers.insert(takeExam(copy)[0]["id"].asInt());
    }
    EXPECT_EQ(openers, (std::set{1, 3}));
}

TEST(Rules, PoolIsDrawnEvenlyAndOrderedByPatternAndDifficulty) {
    Random::seed(1);
    const Json pool = json(R"([
        {"id": 1, "name": "加法", "questions": [{"id": 11, "difficulty": 3}, {"id": 12, "difficulty": 1}]},
        {"id": 2, "name": "减法", "questions": [{"id": 21, "difficulty": 2}, {"id": 22, "difficulty": 1}]}])");
    // Two questions from two patterns means one from each.
    EXPECT_EQ(column(drawFromPool(pool, 2), "pattern_id"), (std::vector{1, 2}));
    EXPECT_EQ(drawFromPool(pool, 3).size(), 3);

    const Json all = drawFromPool(pool, 2'000'000'000);
    EXPECT_EQ(column(all, "id"), (std::vector{12, 11, 22, 21}));
    // 1000 times the pattern's number plus the difficulty: question 21 gets 2 * 1000 + 2 = 2002.
    EXPECT_EQ(column(all, "order_no"), (std::vector{1001, 1003, 2001, 2002}));
    EXPECT_EQ(all[3]["pattern_name"], "减法");
    for (const char* barren : {"[]", R"([{"questions": []}, 7])", R"({"a": 1})"})
        EXPECT_TRUE(drawFromPool(json(barren), 5).empty());
}

TEST(Rules, RewardsShrinkOnReplaysAndLuckAddsGems) {
    Json stage = json(R"({"award": {"question": {"max": {"coins": 10, "experiences": 3}, "reduce": [1, 0.5]},
        "gems": [{"base": 1, "random": [[0, 9], [30, 2], [40, 5]]}]}})");
    EXPECT_EQ(questionReward(stage, 7), (Reward{21, 70, 0}));
    stage.at("me").at("rounds") = 2;
    // Half of 21 and 70; the 10.5 is cut to 10.
    EXPECT_EQ(questionReward(stage, 7), (Reward{10, 35, 0}));
    // The first number of each pair is a weight. Weight 0 is never drawn, 0 to 30 adds 2 to the
    // base of 1, 31 adds 5, and 71 lies beyond the total of 70, leaving the base alone.
    for (const auto& [seed, gems] : {std::pair{0, 3}, {30, 3}, {31, 6}, {71, 1}})
        EXPECT_EQ(starGems(stage, 1, seed), gems) << seed;
    EXPECT_EQ(starGems(stage, 3, 0), 0);
}

TEST(Rules, OnlyAPassedRoundCompletesTasks) {
    const Json stage = json(R"({"star_rules": [{"type": "corrects_ge", "value": 3}], "task": [
        {"type": "d", "rule": {"type": "duration_lt", "value": 180}},
        {"type": "cc", "rule": {"type": "continuous-corrects_gt", "value": 2}}]})");
    const struct {
        std::string_view answers;
        int tasks;
    } cases[] = {{"RRRWW", 6}, {"RWRWR", 4}, {"RRWWW", 0}, {"WWWWW", 0}};
    for (const auto& [answers, tasks] : cases) {
        Json record = newRecord({{"duration", 40}, {"completed", 1}}, 0);
        for (const char mark : answers) logAnswer(record, {}, mark == 'R', 0);
        tallyAnswers(record);
        EXPECT_EQ(tasksMet(stage, record), tasks) << answers;
    }
}

TEST(Rules, WayOnFollowsTheMainPath) {
    const Json stages = json(R"([
        {"id": 1, "valid": 1, "me": {"stars": 3}},
        {"id": 2, "valid": 1, "branch": 1, "me": {"locked": 0}},
        {"id": 3, "valid": 1, "me": {"stars": 1}},
        {"id": 4, "valid": 1, "branch": 1, "me": {"locked": 1}},
        {"id": 5, "valid": 1, "unlock_mode": 4, "me": {"locked": 1}},
        {"id": 6, "valid": 1, "unlock_mode": 5, "branch": 1, "me": {"locked": 1}},
        {"id": 7, "valid": 0, "me": {"locked": 1}}])");
    const struct {
        int finished, next, open;
    } cases[] = {{1, 3, 2}, {3, 6, 6}, {4, -1, 2}, {5, -1, 2}, {6, 7, 2}, {7, 0, 2}, {2, -1, 0}, {99, 0, 0}};
    for (const auto& [finished, next, open] : cases) {
        const WayOn way = wayOnFrom(stages, finished);
        EXPECT_EQ(std::pair(way.next, way.open), std::pair(next, open)) << finished;
    }
}

TEST(Rules, BoardRanksThePupilByTheProfile) {
    Json rows = json(R"([{"id": 1, "stars": 11, "level": 2}, {"id": 2, "stars": 11, "level": 2},
        {"id": 3, "stars": 11, "level": 5}, {"id": 7, "stars": 10}])");
    replaceAndSortBoard(rows, {{"id", 7}, {"stars", 12}, {"coins", 5}, {"nickname", "小岚"}});
    // The profile's 12 stars replace the row's 10 and put 7 first. Equal stars are ordered by
    // level, and 1 and 2, equal in both, stay as they were.
    EXPECT_EQ(column(rows, "id"), (std::vector{7, 3, 1, 2}));
    EXPECT_EQ(column(rows, "current_no"), (std::vector{1, 2, 3, 4}));
    EXPECT_EQ(rows[0]["nickname"], "小岚");
    // Only what a board row needs is taken from the profile: the nickname comes along, the coins
    // do not.
    EXPECT_FALSE(rows[0].has("coins"));
}

}  // namespace
}  // namespace qm
