#pragma once

#include <cstdint>

#include "base/Json.h"

// What the records of exercises, training and mental arithmetic have in common: "questions", the 1-based
// "current_no", a log of every answer in "logs", and the seconds played.
namespace qm {

// A record at its first question, with no answers and nothing earned, followed by the members of `details`.
Json newRecord(const Json& details, std::int64_t now);
// Gives the record its questions, none of them answered right yet.
void setQuestions(Json& record, Json questions);

inline bool isCompleted(const Json& record) {
    return record["completed"].asInt() > 0;
}
// Whether the record is still being played and has a question to answer.
bool awaitsAnswer(const Json& record);

// Logs an answer to the current question, with the seconds since the answer before it.
void logAnswer(Json& record, const Json& answer, int isRight, std::int64_t now);
// Sets the current question's "question_status", where the record keeps one.
void setCurrentStatus(Json& record, bool answeredRight);
// Removes and returns the last log, winding the record's time back to the answer before it.
Json undoLastAnswer(Json& record);

int countCorrects(const Json& record);
// Sets "corrects", "correct_rate" and "hp" from the logs.
void tallyAnswers(Json& record);

// `amount` × `part` / `whole` in whole numbers, and 0 when `whole` is.
int shareOf(int amount, int part, int whole);
inline int percentOf(int part, int whole) {
    return shareOf(100, part, whole);
}

// Whether the record meets a rule {"type", "value"} of a star, a task, a clover or a box.
bool isRuleDone(const Json& rule, const Json& record);

}  // namespace qm
