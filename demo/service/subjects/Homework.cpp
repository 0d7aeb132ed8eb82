// The homework of the demo pupil's class, given to the pupil once the class has taken them in. Its deadlines are
// counted from the day it is given, so some is open then. The user's section "homework" holds the work on each: the
// day it is "due", its "steps" by key, whether it was "seen", and the day it was "submitted".

#include <algorithm>
#include <chrono>

#include "base/Text.h"
#include "demo/service/DemoService.h"
#include "demo/service/Subjects.h"
#include "demo/service/subjects/Community.h"
#include "demo/service/subjects/Courses.h"

namespace qm::demo {
namespace {

// These numbers go out as "status" in both homework reads, so changing a value changes what the
// app receives.
enum Status { kOpen = 0, kFinished = 1, kExpired = 2 };

const Json& content(Call& call) {
    return call.content("homework/homework");
}

// Null for everyone but the demo pupil, and for the demo pupil until isMember holds for the class.
// Since it is asked afresh on each call, reading, recording and handing in all depend on
// membership at that moment.
const Json& assignments(Call& call) {
    const bool inClass = call.userId() == kDemoUserId && isMember(call, content(call)["banji_id"].asInt());
    return inClass ? content(call)["assignments"] : Json::null();
}

const Json& assignmentOf(Call& call, int id) {
    const Json& assignment = elementById(assignments(call), id);
    if (assignment.isNull()) call.refuse("没有这份作业");
    return assignment;
}

// Returns the stored work itself, so callers change the pupil's state by writing through the
// reference. The first call for an assignment creates the entry, even when that call only reads.
// With due_in_days 3 on day 20000, "due" becomes 20003 and is still 20003 when asked on day 20005.
Json& workOn(Call& call, const Json& assignment) {
    Json& work = call.state("homework").at(std::to_string(assignment["id"].asInt()));
    if (work.isNull()) work = assignment.has("work") ? assignment["work"] : Json::object();
    if (!work.has("due")) {
        // Given once, so that its dates stay what they were when the day changes. Work that comes done was done on
        // the day it was given, never before the pupil was in the class.
        work.SetMember("due", call.today() + assignment["due_in_days"].asInt());
        // The content marks work that comes done with true. It is replaced by a day number because
        // submissionText turns this member into a date.
        if (work["submitted"].isTrue()) work.SetMember("submitted", call.today());
    }
    return work;
}

int dueDay(Call& call, const Json& assignment) {
    return workOn(call, assignment)["due"].asInt();
}

// Submission is looked at before the deadline, so work that was handed in stays finished once its
// due day has passed. The due day itself still counts as open: work due on day 20003 expires on
// day 20004.
Status statusOf(Call& call, const Json& assignment) {
    if (workOn(call, assignment).has("submitted")) return kFinished;
    return dueDay(call, assignment) < call.today() ? kExpired : kOpen;
}

// Days are counted from 1 January 1970, as sys_days does, so day 19723 is 1 January 2024 and
// dayText writes it as 1月1日.
std::chrono::year_month_day dateOf(int day) {
    return std::chrono::sys_days(std::chrono::days(day));
}

std::string monthText(int day) {
    return format("%u月", unsigned{dateOf(day).month()});
}

std::string dayText(int day) {
    return monthText(day) + format("%u日", unsigned{dateOf(day).day()});
}

std::string submissionText(Call& call, const Json& assignment) {
    if (statusOf(call, assignment) != kFinished) return "尚未提交";
    return "提交时间：" + dayText(workOn(call, assignment)["submitted"].asInt());
}

void readList(Call& call) {
    Json list = Json::array();
    for (const Json& assignment : assignments(call).elements()) {
        const Status status = statusOf(call, assignment);
        // Only open work can be new, and it stops being new once readHomework has set "seen".
        // Finished or expired work is not new even if it was never opened.
        list.PushBack({{"id", assignment["id"]},
                       {"group", monthText(dueDay(call, assignment))},
                       {"status", int{status}},
                       {"is_new", status == kOpen && !workOn(call, assignment).has("seen") ? 1 : 0},
                       {"title", assignment["name"]},
                       {"banji_name", content(call)["banji_name"]},
                       {"deadline_desc", "截止时间：" + dayText(dueDay(call, assignment))},
                       {"submit_time_desc", submissionText(call, assignment)}});
    }
    call.answer(std::move(list));
}

// The knowledge fields get a prefix, so that its "name", for example, arrives as "knowledge_name"
// beside the question's own members instead of replacing one.
Json questionStep(Call& call, int id, const Json& knowledge) {
    Json question = questionById(call, id);
    if (!knowledge.isNull()) {
        for (const char* name : {"video", "video_s", "name", "brief"})
            question.SetMember(std::string("knowledge_") + name, knowledge[name]);
    }
    return {{"type", "question"}, {"question_id", id}, {"data", std::move(question)}};
}

// A section's knowledge point is the hint to its questions, and a step of its own when it is to be watched.
Json stepsOf(Call& call, const Json& assignment) {
    const Json& done = workOn(call, assignment)["steps"];
    Json steps = Json::array();
    for (const Json& section : assignment["sections"].elements()) {
        // A step is finished as soon as a record exists under its key, whether the answer was
        // right or wrong. The key holds only the kind and the id, such as "q12" or "v5", so a
        // question asked in two sections shares one record and is finished in both.
        const auto add = [&](Json step, const std::string& key) {
            step.SetMember("group", section["name"]);
            step.SetMember("finished", done.has(key) ? 1 : 0);
            step.SetMember("status", done[key]["status"].asInt());
            step.SetMember("answer", done[key]["answer"]);
            step.SetMember("duration", done[key]["duration"].asInt());
            steps.PushBack(std::move(step));
        };
        const int knowledgeId = section["knowledge_id"].asInt();
        const Json& knowledge = elementById(content(call)["knowledge"], knowledgeId);
        if (section["watch"].isTrue())
            add({{"type", "video"}, {"knowledge_id", knowledgeId}, {"data", knowledge}}, format("v%d", knowledgeId));
        for (const Json& id : section["asks"].elements())
            add(questionStep(call, id.asInt(), knowledge), format("q%d", id.asInt()));
    }
    return steps;
}

// Videos add to the duration but not to the rate. Two right out of three questions give a
// correct_rate of about 66.67, and adding 0.5 before the cast rounds the score to 67. Homework
// without questions scores 100, which also avoids dividing by zero.
void addScore(Json& homework) {
    int questions = 0;
    int corrects = 0;
    int duration = 0;
    for (const Json& step : homework["steps"].elements()) {
        duration += step["duration"].asInt();
        if (step["type"] != "question") continue;
        ++questions;
        if (step["status"] == 1) ++corrects;
    }
    const double rate = questions > 0 ? 100.0 * corrects / questions : 100;
    homework.SetMember("score", static_cast<int>(rate + 0.5));
    homework.SetMember("correct_rate", rate);
    homework.SetMember("duration", duration);
}

void readHomework(Call& call) {
    const Json& assignment = assignmentOf(call, call.intParam("id"));
    // Marked before the answer is built, so opening the homework is enough to end its "is_new" in
    // the list.
    workOn(call, assignment).SetMember("seen", 1);
    Json homework{{"id", assignment["id"]},
                  {"name", assignment["name"]},
                  {"status", int{statusOf(call, assignment)}},
                  {"started", workOn(call, assignment)["steps"].empty() ? 0 : 1},
                  {"deadline_desc", dayText(dueDay(call, assignment))},
                  {"steps", stepsOf(call, assignment)}};
    // The score is worked out from the "steps" already placed in the answer, so this has to follow
    // the building of homework.
    if (statusOf(call, assignment) == kFinished) addScore(homework);
    call.answer(std::move(homework));
    // The list is named as well because its "is_new" may just have changed.
    call.include("homeworks");
}

// Keeps the latest status and answer of a step but sums the time: durations of 20 and then 15 are
// stored as 35.
void keepStep(Call& call, const Json& data, const std::string& key) {
    const Json& assignment = assignmentOf(call, data["homework_id"].asInt());
    // A record for finished or expired work is dropped without a refusal, so the result stays as
    // it was at submission or at the deadline.
    if (statusOf(call, assignment) != kOpen) return;
    Json& step = workOn(call, assignment).at("steps").at(key);
    step.at("status") = data["status"];
    step.at("answer") = data["answer"];
    addTo(step, "duration", data["duration"].asInt());
}

// Handing it in again, after a reply was lost, only repeats the result.
void submit(Call& call) {
    const Json& assignment = assignmentOf(call, call.intParam("homework_id"));
    if (statusOf(call, assignment) == kExpired) call.refuse("这份作业已经过期了");
    // Finished work skips this block and goes straight to the result, so its submission day is not
    // overwritten.
    if (statusOf(call, assignment) == kOpen) {
        const Json steps = stepsOf(call, assignment);
        // The steps are rebuilt from the assignment rather than read from the stored records,
        // because a step never done has no record to find.
        if (std::ranges::any_of(steps.elements(), [](const Json& step) { return step["finished"] == 0; }))
            call.refuse("作业还没有做完");
        // From here statusOf gives kFinished, which closes the work to keepStep and lets
        // readHomework add a score.
        workOn(call, assignment).SetMember("submitted", call.today());
    }
    // The action receives the number as "homework_id", while readHomework asks for "id", so it is
    // handed on under that name.
    call.include("homework", {{"id", call.param("homework_id")}});
}

}  // namespace

void addHomework(Subjects& subjects) {
    subjects.read("homeworks", readList);
    subjects.read("homework", readHomework);
    subjects.action("submit_homework", submit);
    // The prefixes "q" and "v" keep question 5 apart from knowledge point 5. They must match the
    // keys in stepsOf, or the steps would never count as finished and submit would refuse the
    // homework.
    subjects.onRecord("homework_question", [](Call& call, const Json& data) {
        keepStep(call, data, format("q%d", data["question_id"].asInt()));
    });
    subjects.onRecord("homework_video", [](Call& call, const Json& data) {
        keepStep(call, data, format("v%d", data["knowledge_id"].asInt()));
    });
}

}  // namespace qm::demo
