/*
 * Checks on small hand-written JSON which homework step comes next, how steps are grouped into
 * sections, and what is passed on for the explanation of questions.
 */
#include <gtest/gtest.h>

#include "exercise/homework/HomeworkSteps.h"

namespace qm::homework {
namespace {

// "x" is a finished step and "." an unfinished one.
Json stepsLike(std::string_view pattern) {
    Json steps = Json::array();
    for (const char mark : pattern) steps.PushBack({{"finished", mark == 'x' ? 1 : 0}});
    return steps;
}

TEST(HomeworkSteps, NextIndexPrefersUnfinishedStepsAhead) {
    const struct {
        const char* steps;
        int current;
        int next;
    } cases[] = {{"xx.x.", -1, 2}, {"xx.x.", 2, 4}, {"x..x.", 4, 1}, {"xxx", -1, 0},
                 {"x.x", 1, 2},    {"xx.", 2, 0},   {"xx.", -1, 2},  {"", -1, 0}};
    // An unfinished step after the current one wins, then the first unfinished one before it. With
    // neither, the index moves on by one and wraps: "x.x" from 1 gives 2 though that step is
    // finished, and "xx." from 2 gives 0.
    for (const auto& [steps, current, next] : cases) {
        EXPECT_EQ(getHomeworkNextIndex(stepsLike(steps), current), next) << steps << " from " << current;
    }
}

TEST(HomeworkSteps, SectionsAreRunsOfOneGroup) {
    const auto sections = sectionsOf(Json::parse(R"([
        {"type": "video", "group": "A"}, {"type": "question", "group": "A", "status": 2}, {"type": "video", "group": "A"},
        {"type": "question", "group": "B", "status": 1}, {"type": "essay", "group": "B"},
        {"type": "video", "group": "A"}])"));
    // A section ends where the group changes, so the later A is one of its own. The essay is in no
    // count. A zero count of videos is left out, but a zero count of questions is shown.
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[0].countText(), "2个视频  1道题");
    EXPECT_EQ(sections[0].answers, std::vector{Answer::Wrong});
    EXPECT_EQ(sections[1].countText(), "1道题");
    EXPECT_EQ(sections[2].name, "A");
    EXPECT_EQ(sections[2].countText(), "1个视频  0道题");

    const auto none = sectionsOf("not a list");
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].countText(), "0道题");
}

TEST(HomeworkSteps, OnlyQuestionsAreExplained) {
    const Json data = explanationData(Json::parse(R"([
        {"type": "video", "status": 1, "data": {"id": 1}},
        {"type": "question", "status": 1, "data": {"id": 7}, "answer": ["A"], "duration": 12},
        {"type": "question", "status": 2, "data": {"id": 8}}])"));
    // Status 1 becomes is_right 1 and status 2 becomes 0. A missing duration is logged as 0 and a
    // missing answer as null.
    EXPECT_EQ(data, Json::parse(R"({"questions": [{"id": 7}, {"id": 8}], "logs": [
        {"id": 7, "duration": 12, "answer": ["A"], "is_right": 1},
        {"id": 8, "duration": 0, "answer": null, "is_right": 0}]})"));
}

}  // namespace
}  // namespace qm::homework
