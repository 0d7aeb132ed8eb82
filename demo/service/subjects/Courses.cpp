// The catalogue: courses, their chapters and the stages of each.

#include "demo/service/subjects/Courses.h"

#include <algorithm>

#include "base/JsonTools.h"
#include "data/player/CacheKeys.h"
#include "data/player/rules/ProfileRules.h"
#include "data/player/rules/StageRules.h"
#include "demo/service/Subjects.h"

namespace qm::demo {
namespace {

constexpr int kSelfMarked = 4;

// A null member takes the member away.
void layOver(Json& stage, const Json& changes) {
    // Works on the top level only: a nested object in the changes replaces the stage's whole
    // object instead of being merged into it.
    for (const auto& [name, value] : changes.members()) {
        if (value.isNull()) {
            stage.RemoveMember(name.view());
        } else {
            stage.SetMember(name.view(), value);
        }
    }
}

// Three layers, each overriding the one before: the "normal" kind, the stage's own kind, then the
// stage's content. The reward comes last because it depends on the final "questions" and is
// written into the final "award".
Json buildStage(Call& call, const Json& content) {
    const Json& kinds = call.content("courses/stage_kinds");
    Json stage = kinds["normal"];
    layOver(stage, kinds[content["kind"].view()]);
    layOver(stage, content);
    stage.RemoveMember("kind");
    // The list of fixed questions isn't part of what the app reads; questionsOfStage takes it from
    // the content itself.
    stage.RemoveMember("asks");
    // What a first play without mistakes pays.
    questionReward(stage, stage["questions"].asInt()).writeTo(stage.at("award").at("total"));
    return stage;
}

// The defaults stand for a stage that was never saved. A saved "me" lies over them, so its
// "locked" wins over the one that follows from the position.
Json progressOn(Call& call, int stageId, bool isFirst) {
    Json me{{"locked", isFirst ? 0 : 1}, {"stars", 0}, {"tasks", 0}, {"gems", 0}, {"rounds", 0}, {"clovers", 0}};
    layOver(me, call.state("stages")[std::to_string(stageId)]);
    return me;
}

const Json& topicQuestions(Call& call, const Json& topic) {
    return call.content("questions/" + topic.asString());
}

// A product's "grade_id" is that of a grade section, so the pupil's grade has to be converted
// before the two can be compared.
bool isForGrade(const Json& product, int grade) {
    return product["grade_id"] == gradeSectionOf(grade);
}

// Answers with the first wanted product in the order of the index and ignores later matches. If
// there is none, it refuses, whereas readCourses answers with an empty list.
void answerChapters(Call& call, const std::function<bool(const Json& product)>& isWanted) {
    for (const Json* product : courseProducts(call)) {
        if (!isWanted(*product)) continue;
        Json chapters = Json::array();
        for (const Json& chapter : (*product)["chapters"].elements())
            chapters.PushBack(categoryOf(call, chapter["id"].asInt()));
        call.answer(std::move(chapters));
        return;
    }
    call.refuse("没有这门课程");
}

void readProductChapters(Call& call) {
    answerChapters(call, [&](const Json& product) { return product["id"] == call.intParam("product_id"); });
}

void readTextbookChapters(Call& call) {
    answerChapters(call, [&](const Json& product) {
        return isForGrade(product, call.intParam("grade_id")) && product["course_id"] == call.intParam("course_id") &&
               product["version_id"] == call.intParam("version_id");
    });
}

void readCourses(Call& call) {
    Json courses = Json::array();
    for (const Json* entry : courseProducts(call)) {
        const Json& product = *entry;
        if (!isForGrade(product, call.intParam("grade_id"))) continue;
        courses.PushBack({{"id", product["course_id"]},
                          {"name", product["course_name"]},
                          {"version_id", product["version_id"]},
                          {"product_id", product["id"]}});
    }
    call.answer(std::move(courses));
}

}  // namespace

// The pointers lead into the content itself, so callers can hand on references to its parts, as
// chapterOf does.
std::vector<const Json*> courseProducts(Call& call) {
    std::vector<const Json*> products;
    for (const Json& name : call.content("courses/index")["products"].elements()) {
        products.push_back(&call.content("courses/" + name.asString()));
    }
    return products;
}

Chapter chapterOf(Call& call, int chapterId) {
    for (const Json* product : courseProducts(call)) {
        // Numbering starts again in each product, while a chapter id is looked for across all of
        // them and so must be unique among them.
        int no = 0;
        for (const Json& chapter : (*product)["chapters"].elements()) {
            ++no;
            if (chapter["id"] == chapterId) return {*product, chapter, no};
        }
    }
    call.refuse("没有这个章节");
}

Json categoryOf(Call& call, int chapterId) {
    const auto [product, content, no] = chapterOf(call, chapterId);
    const Json stages = stagesOf(call, chapterId);
    int stars = 0;
    // The most stars the chapter can give, one for each star rule: three stages with three rules
    // make 9. Those that the pupil has are in "me", added up from the same stages.
    for (const Json& stage : stages.elements()) stars += stage["star_rules"].size();
    return {{"id", chapterId},
            {"name", content["name"]},
            {"no", no},
            {"stars", stars},
            {"product_id", product["id"]},
            {"grade_id", product["grade_id"]},
            {"course_id", product["course_id"]},
            {"version_id", product["version_id"]},
            {"me", categoryTotals(stages)}};
}

Json stagesOf(Call& call, int chapterId) {
    Json stages = Json::array();
    // Numbers the main path, which a branch doesn't lengthen. Two normal stages, a branch and a
    // normal one get "no" 1, 2, 2, 3 but "chapter_no" 1, 2, 3, 4.
    int placeOnPath = 0;
    for (const Json& content : chapterOf(call, chapterId).content["stages"].elements()) {
        Json stage = buildStage(call, content);
        const int position = stages.size() + 1;
        // Chapter 11 and position 1 give 1101, which chapterOfStage turns back into 11 as long as
        // a chapter has at most 99 stages. Since the id follows from the position, moving a stage
        // within the content hands its saved progress to another one.
        const int id = chapterId * 100 + position;
        // A branch hangs from the stage before it.
        if (stage["branch"].asInt() == 0) ++placeOnPath;
        // Laid on last, so nothing in the content can override the ids, the numbering or the
        // pupil's progress.
        layOver(stage, {{"id", id},
                        {"category_id", chapterId},
                        {"no", placeOnPath},
                        {"chapter_no", position},
                        {"me", progressOn(call, id, position == 1)}});
        stages.PushBack(std::move(stage));
    }
    return stages;
}

Json stageOf(Call& call, int stageId) {
    // Takes a copy, as the list it searches is gone after this statement. A change to the result
    // is kept only through saveStage.
    Json stage = elementById(stagesOf(call, chapterOfStage(stageId)), stageId);
    if (stage.isNull()) call.refuse("没有这个关卡");
    return stage;
}

void saveStage(Call& call, const Json& stage) {
    const int id = stage["id"].asInt();
    // Compares with a stage freshly built from the saved state. If nothing changed, the reply gets
    // no items.
    if (stageOf(call, id)["me"] == stage["me"]) return;
    // Has to come before categoryOf, which adds up the chapter's totals from the saved state and
    // would otherwise send the old ones.
    call.state("stages").at(std::to_string(id)) = stage["me"];

    const Json category = categoryOf(call, chapterOfStage(id));
    // The same chapter is listed both by product and by textbook, as the two chapter reads show,
    // so the new totals go with the keys of both lists.
    const Json lists = Json::array({cache_key::productCates(category["product_id"].asInt()),
                                    cache_key::categories(category["grade_id"].asInt(), category["course_id"].asInt(),
                                                          category["version_id"].asInt())});
    call.addItem("stage_me", stage["me"]).with("category_id", category["id"]).with("stage_id", id);
    call.addItem("category_me", category["me"]).with("category_id", category["id"]).with("udkeys", lists);
}

const Json& questionById(Call& call, int id) {
    for (const Json& topic : call.content("courses/index")["topics"].elements()) {
        if (const Json& question = elementById(topicQuestions(call, topic), id); !question.isNull()) return question;
    }
    return Json::null();
}

// A stage with "asks" gets exactly those questions in that order. The pointers are never null, but
// one may point to a null value if the bank lacks the id.
std::vector<const Json*> questionsOfStage(Call& call, int stageId) {
    const Json& chapter = chapterOf(call, chapterOfStage(stageId)).content;
    std::vector<const Json*> questions;
    // Undoes the numbering of stagesOf: 1103 is the third stage of chapter 11, at index 2.
    for (const Json& id : chapter["stages"][stageId % 100 - 1]["asks"].elements())
        questions.push_back(&questionById(call, id.asInt()));
    if (!questions.empty()) return questions;

    // Otherwise the chapter's topics are pooled and turned by the stage's id. With 20 questions,
    // stage 1101 begins at index 7707 % 20 = 7 and stage 1102 at 7714 % 20 = 14. An empty pool has
    // to skip that, as the remainder would divide by zero.
    for (const Json& topic : chapter["topics"].elements()) {
        for (const Json& question : topicQuestions(call, topic).elements()) {
            // Self-marked questions stay out of the pool; a stage gets one only by naming it in
            // "asks".
            if (question["type"] != kSelfMarked) questions.push_back(&question);
        }
    }
    // So that two such stages of a chapter begin with different questions.
    if (!questions.empty()) std::ranges::rotate(questions, questions.begin() + stageId * 7 % std::ssize(questions));
    return questions;
}

void addCourses(Subjects& subjects) {
    subjects.read("courses", readCourses);
    subjects.read("categories", readTextbookChapters);
    subjects.read("product_cates", readProductChapters);
    subjects.read("stages", [](Call& call) { call.answer(stagesOf(call, call.intParam("category_id"))); });
}

}  // namespace qm::demo
