// The mistake book and its training. The user's section "mistakes" holds the "wrong" answers of stage exercises, newest
// first, and a tally of the "answers" to each chapter.

#include <algorithm>

#include "data/player/rules/ProfileRules.h"
#include "demo/service/DemoService.h"
#include "demo/service/Subjects.h"
#include "demo/service/subjects/Courses.h"

namespace qm::demo {
namespace {

// Keeps a pupil's wrong stage answers and turns them into chapter statistics, pages of questions
// and short trainings. "exercise" records add mistakes and "revision" records strike them, while
// the reads and the training action look at the same book through mistakesIn. A mistake stores its
// stage and question but no chapter, so the chapter is worked out from the stage id. The order of
// the "wrong" list matters, since both paging and the choice of training questions follow it.
constexpr int kPageSize = 30;
constexpr int kTrainingLength = 5;

const Json& content(Call& call) {
    return call.content("mistakes/book");
}

Json& bookOf(Call& call) {
    return call.state("mistakes", content(call)[call.userId() == kDemoUserId ? "demo" : "newcomer"]);
}

int chapterOfMistake(const Json& mistake) {
    return chapterOfStage(mistake["stage_id"].asInt());
}

// The pointers lead into the book itself, so they hold only until a mistake is added or erased.
std::vector<const Json*> mistakesIn(Call& call, int chapterId) {
    std::vector<const Json*> mistakes;
    for (const Json& mistake : bookOf(call)["wrong"].elements()) {
        if (chapterOfMistake(mistake) == chapterId) mistakes.push_back(&mistake);
    }
    return mistakes;
}

Json describeChapter(Call& call, const Json& chapter) {
    const int id = chapter["id"].asInt();
    const Json& tally = bookOf(call)["answers"][std::to_string(id)];
    // Integer division rounds the accuracy down: 7 right of 9 give 77. The max spares a chapter
    // without answers a division by zero and shows 0. The average is made from the id and lies
    // between 68 and 90: for chapter 12, 84 % 23 is 15, which gives 83.
    return {{"id", id},
            {"name", chapter["name"]},
            {"mistakes", mistakesIn(call, id).size()},
            {"accuracy", tally["right"].asInt() * 100 / std::max(1, tally["all"].asInt())},
            {"avg_accuracy", 68 + id * 7 % 23}};  // The demo has no other pupils to average.
}

void readCourses(Call& call) {
    const int grade = call.intParam("grade_id");
    Json courses = Json::array();
    std::map<int, Json> chapters;
    for (const Json* entry : courseProducts(call)) {
        const Json& product = *entry;
        if (product["grade_id"] != gradeSectionOf(grade)) continue;
        // Several products may share a course. The first one adds the course and its name, later
        // ones append their chapters to the same list.
        const auto [course, isNew] = chapters.try_emplace(product["course_id"].asInt(), Json::array());
        if (isNew) courses.PushBack({{"id", course->first}, {"name", product["course_name"]}});
        for (const Json& chapter : product["chapters"].elements())
            course->second.PushBack(describeChapter(call, chapter));
    }
    call.answer(std::move(courses));
    // A course's list is complete only after the last product, so the lists are sent in a loop of
    // their own.
    for (const auto& [course, list] : chapters) {
        call.addItem("m_categories", list).with("grade_id", grade).with("course_id", course);
    }
}

Json pageOf(Call& call, int chapterId, int page) {
    const Json& chapter = chapterOf(call, chapterId).content;
    Json questions = Json::array();
    int index = 0;
    for (const Json* entry : mistakesIn(call, chapterId)) {
        // With 30 to a page, indexes 0 to 29 fall on page 1 and 30 to 59 on page 2. The index has
        // to rise for skipped entries too, so it is stepped inside the test. A page past the end
        // yields an empty array.
        if (index++ / kPageSize + 1 != page) continue;
        Json& question = questions.PushBack(questionById(call, (*entry)["question_id"].asInt()));
        for (const auto& [name, value] : entry->members()) question.SetMember(name.view(), value);
        question.SetMember("category_name", chapter["name"]);
        // The last two digits of a stage id count from 1, the array from 0: stage 1203 takes
        // element 2.
        question.SetMember("stage_name", chapter["stages"][(*entry)["stage_id"].asInt() % 100 - 1]["name"]);
    }
    return questions;
}

// The app asks anew only for the first page. Later ones shift with it, so they are not to be kept for long.
void readQuestions(Call& call) {
    const int chapterId = call.intParam("category_id");
    const int page = call.intParam("page");
    call.answer(pageOf(call, chapterId, page)).expiresIn(page == 1 ? Item::kDefaultLifetime : 30);
}

void startTraining(Call& call) {
    const int chapterId = call.intParam("category_id");
    const Json& product = chapterOf(call, chapterId).product;
    Json questions = Json::array();
    for (const Json* mistake : mistakesIn(call, chapterId)) {
        const int id = (*mistake)["question_id"].asInt();
        // The same question can be in the book for two stages, so ids already chosen are passed
        // over. The training gets up to five different questions, the latest mistakes first.
        if (questions.size() < kTrainingLength && elementById(questions, id).isNull())
            questions.PushBack(questionById(call, id));
    }
    if (questions.empty()) call.refuse("这一章的错题已经全部消灭了");
    call.addItem("revision", {{"questions", std::move(questions)},
                              {"course_id", product["course_id"]},
                              {"grade_id", product["grade_id"]},
                              {"award", content(call)["award"]},
                              {"rule", content(call)["rule"]}})
        .with("category_id", chapterId);
}

bool isRight(const Json& answer) {
    return answer["is_right"] == 1;
}

void tally(Call& call, int chapterId, const Json& answer) {
    Json& counts = bookOf(call).at("answers").at(std::to_string(chapterId));
    addTo(counts, "all", 1);
    addTo(counts, "right", isRight(answer) ? 1 : 0);
}

// Erases at most one entry, the newest that matches, and leaves the book alone when none does.
void eraseFirstMistake(Call& call, const std::function<bool(const Json&)>& matches) {
    Json& wrong = bookOf(call).at("wrong");
    const auto mistakes = wrong.elements();
    const auto found = std::ranges::find_if(mistakes, matches);
    if (found != mistakes.end()) wrong.eraseElement(static_cast<int>(found - mistakes.begin()));
}

// A stage keeps only the latest wrong answer to each question.
void collectMistakes(Call& call, const Json& data) {
    const Json& stageId = data["stage_id"];
    for (const Json& answer : data["answer"].elements()) {
        // Counted before the checks below, so that right answers enter the accuracy as well.
        tally(call, chapterOfStage(stageId.asInt()), answer);
        if (isRight(answer) || questionById(call, answer["id"].asInt()).isNull()) continue;
        // The older entry goes before the new one is added, otherwise a question missed twice in a
        // stage would be listed twice. The same question missed in another stage keeps its own
        // entry.
        eraseFirstMistake(call, [&](const Json& mistake) {
            return mistake["stage_id"] == stageId && mistake["question_id"] == answer["id"];
        });
        Json& wrong = bookOf(call).at("wrong");
        wrong.PushBack({{"stage_id", stageId},
                        {"question_id", answer["id"]},
                        {"answer", answer["answer"]},
                        {"duration", answer["duration"]}});
        // Moves the entry just appended to the front: a, b, c becomes c, a, b. This keeps the book
        // newest first.
        std::ranges::rotate(wrong.elements(), wrong.elements().end() - 1);
    }
}

// Draws by weight: each rate is taken off the seed, and the first chance to bring it to 0 or below
// is granted. With rates of 50, 30 and 20, a seed of 60 leaves 10, then -20, and grants the
// second. A seed above the sum of the rates grants nothing.
void grantBox(Call& call, int seed) {
    for (const Json& chance : content(call)["award"]["box"]["random"].elements()) {
        seed -= chance["rate"].asInt();
        if (seed > 0) continue;
        return call.grant({.coins = chance["coins"].asInt(),
                           .gems = chance["gems"].asInt(),
                           .experiences = chance["experiences"].asInt()});
    }
}

// Each right answer strikes one mistake from the book.
void settleTraining(Call& call, const Json& data) {
    const int chapterId = data["category_id"].asInt();
    for (const Json& answer : data["answer"].elements()) {
        tally(call, chapterId, answer);
        if (!isRight(answer)) continue;
        // Matched by chapter, not by stage, so a question missed in two stages needs two right
        // answers to leave the book.
        eraseFirstMistake(call, [&](const Json& mistake) {
            return chapterOfMistake(mistake) == chapterId && mistake["question_id"] == answer["id"];
        });
    }
    const auto corrects = std::ranges::count_if(data["answer"].elements(), isRight);
    if (data["completed"].asInt() > 0 && corrects >= content(call)["rule"]["box"]["value"].asInt()) {
        grantBox(call, data["random_seed"].asInt());
    }
    // The training has changed the chapter's tally and perhaps its number of mistakes, so the
    // course lists go back with the reply.
    call.include("m_courses", {{"grade_id", std::to_string(chapterOf(call, chapterId).product["grade_id"].asInt())}});
}

}  // namespace

void addMistakes(Subjects& subjects) {
    subjects.read("m_courses", readCourses);
    subjects.read("m_questions", readQuestions);
    subjects.action("revision", startTraining);
    subjects.onRecord("exercise", collectMistakes);
    subjects.onRecord("revision", settleTraining);
}

}  // namespace qm::demo
