#pragma once

#include <vector>

#include "demo/service/Call.h"

// The courses of content/courses and a pupil's way through them, for the subjects that build on them. The user's
// section "stages" holds the "me" of each stage that has changed, under the stage's id.
namespace qm::demo {

// A stage's id is its chapter's id followed by two digits of its position.
constexpr int chapterOfStage(int stageId) {
    return stageId / 100;
}

// The content of every product.
std::vector<const Json*> courseProducts(Call& call);

struct Chapter {
    const Json& product;
    const Json& content;
    int no;  // its position in the product, from 1
};

// These refuse an id that they do not know.
Chapter chapterOf(Call& call, int chapterId);
// As the app reads them, with the pupil's "me".
Json categoryOf(Call& call, int chapterId);
Json stagesOf(Call& call, int chapterId);
Json stageOf(Call& call, int stageId);

// Keeps the stage's "me". If that changed it, the reply carries it and the chapter's new totals.
void saveStage(Call& call, const Json& stage);

// A question of any topic of the bank, or a null value.
const Json& questionById(Call& call, int id);
// The questions that a stage's exams draw on.
std::vector<const Json*> questionsOfStage(Call& call, int stageId);

}  // namespace qm::demo
