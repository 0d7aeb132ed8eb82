/*
 * Keeps the log of a round's answers and derives its times, scores and rule results from it. The
 * record passed in is the only state: newRecord starts it, setQuestions fills it and logAnswer
 * adds to its logs. tallyAnswers has to run after a change to the logs and before isRuleDone,
 * which reads the stored "corrects" for some rule types and the logs themselves for others.
 */
#include "data/player/rules/AnswerSheet.h"

#include <algorithm>

#include "base/JsonTools.h"

namespace qm {

namespace {

// Accepts any positive "is_right", while countCorrects wants exactly 1. An answer marked 2 thus
// extends a streak without raising "corrects".
bool countsForRules(const Json& log) {
    return log["is_right"].asInt() > 0;
}

// One wrong answer restarts the count. For length 3, the results 1, 1, 0, 1, 1, 1 succeed only at
// the sixth log.
bool hasStreak(const Json& logs, int length) {
    int streak = 0;
    for (const Json& log : logs.elements()) {
        streak = countsForRules(log) ? streak + 1 : 0;
        if (streak >= length) return true;
    }
    return false;
}

}  // namespace

Json newRecord(const Json& details, std::int64_t now) {
    Json record{{"current_no", 1}, {"begin_time", now}, {"logs", Json::array()}};
    for (const char* counter : {"active", "completed", "duration", "question_duration", "corrects", "correct_rate",
                                "experiences", "coins", "gems"}) {
        record.SetMember(counter, 0);
    }
    record.SetMembers(details);
    return record;
}

void setQuestions(Json& record, Json questions) {
    Json status = Json::array();
    for (int i = 0; i < questions.size(); ++i) status.PushBack(0);
    record.SetMember("question_count", questions.size());
    record.SetMember("total_no", questions.size());
    record.SetMember("question_status", std::move(status));
    // Moved in last, because the lines above still read its size.
    record.SetMember("questions", std::move(questions));
}

bool awaitsAnswer(const Json& record) {
    const int position = record["current_no"].asInt();
    return !isCompleted(record) && position >= 1 && position <= record["total_no"].asInt();
}

void logAnswer(Json& record, const Json& answer, int isRight, std::int64_t now) {
    const int duration = record["duration"].asInt();
    // "question_duration" holds the played time at the previous answer. With 50 seconds played and
    // 30 at that mark, this answer is logged with 20, and the mark then moves to 50.
    Json log{{"id", record["questions"][record["current_no"].asInt() - 1]["id"].asInt()},
             {"duration", duration - record["question_duration"].asInt()},
             {"answer", answer},
             {"is_right", isRight},
             {"end_time", now}};
    record.at("logs").PushBack(std::move(log));
    record.SetMember("question_duration", duration);
}

void setCurrentStatus(Json& record, bool answeredRight) {
    const auto status = record.at("question_status").elements();
    const int index = record["current_no"].asInt() - 1;
    // A record without a status entry for this question is left unchanged.
    if (index < std::ssize(status)) status[index] = answeredRight ? 1 : 0;
}

// Needs at least one log. The time is summed again from the logs that remain: after 20, 15 and 10
// seconds, undoing leaves 35, and seconds played since the last answer are dropped too. "corrects"
// and "hp" stay stale until tallyAnswers runs.
Json undoLastAnswer(Json& record) {
    Json& logs = record.at("logs");
    Json undone = logs[logs.size() - 1];
    logs.eraseElement(logs.size() - 1);

    int duration = 0;
    for (const Json& log : logs.elements()) duration += log["duration"].asInt();
    record.SetMember("duration", duration);
    record.SetMember("question_duration", duration);
    return undone;
}

int countCorrects(const Json& record) {
    const auto isRight = [](const Json& log) { return log["is_right"].asInt() == 1; };
    return static_cast<int>(std::ranges::count_if(record["logs"].elements(), isRight));
}

void tallyAnswers(Json& record) {
    const int answers = record["logs"].size();
    const int corrects = countCorrects(record);
    record.SetMember("corrects", corrects);
    record.SetMember("correct_rate", percentOf(corrects, answers));
    // Counted down from "max_hp" each time, so a repeated call changes nothing and an undone
    // mistake gives its point back. With 3 points and 5 answers, 3 of them right, 1 is left.
    record.SetMember("hp", clampToInt(record["max_hp"].asDouble() - (answers - corrects)));
}

int shareOf(int amount, int part, int whole) {
    // The product is formed in 64 bits, so two large ints cannot overflow before the division.
    return whole == 0 ? 0 : clampToInt(static_cast<double>(std::int64_t{amount} * part / whole));
}

bool isRuleDone(const Json& rule, const Json& record) {
    const std::string_view type = rule["type"].view();
    const Json& value = rule["value"];
    const int duration = record["duration"].asInt();
    const int corrects = record["corrects"].asInt();

    // For all their names, "gt" and "lt" include the limit.
    if (type == "continuous-corrects_gt") return hasStreak(record["logs"], value.asInt());
    if (type == "durations-corrects_gt") {
        // The value is a pair of seconds and right answers: [60, 5] is met by 5 right answers
        // within 60 seconds, even before the round is completed.
        return duration <= value[0].asInt() &&
               std::ranges::count_if(record["logs"].elements(), countsForRules) >= value[1].asInt();
    }
    if (type == "corrects_gt" || type == "corrects_ge") return corrects >= value.asInt();
    // Has to wait for completion, or a round would meet the limit from its first second.
    if (type == "duration_lt") return isCompleted(record) && duration <= value.asInt();
    if (type == "correct-percent_gt") {
        // A training record counts its questions in "total_no" alone.
        return percentOf(corrects, record["question_count"].asInt(record["total_no"].asInt())) >= value.asInt();
    }
    // A type that is not listed above is never met.
    return false;
}

}  // namespace qm
