#pragma once

#include "base/Json.h"

// Choosing the questions of one play from a cached exercise entry.
namespace qm {

// The exam form, {"exams": [{"questions": [ids], "usetimes"}], "questions": {id: question}}. Takes the first exam
// never played, else any of those played least, and counts the play in the entry. Its questions come numbered by
// "exercise_index"; one that the entry lacks is left out.
Json takeExam(Json& entry);

// The pool form, [{"id", "name", "questions"}]. Draws about `wanted` different questions, evenly over the patterns,
// and orders them by pattern and difficulty.
Json drawFromPool(const Json& pool, int wanted);

}  // namespace qm
