// Today's task and the check-in that follows it.

#include "demo/service/Subjects.h"
#include "demo/service/subjects/Courses.h"

namespace qm::demo {
namespace {

constexpr int kGems = 5;
constexpr int kCheckInsPerEnvelope = 7;
// Each is the first stage of its chapter, so it is open to everyone.
constexpr int kTaskStages[] = {1101, 1201, 1301};

// The pupil's record, with what belongs to an earlier day cleared.
Json& progress(Call& call) {
    Json& state = call.state("daily_task", {{"check_ins", kCheckInsPerEnvelope - 1}});
    if (state["day"] != call.today()) {
        state = {{"day", call.today()},
                 {"check_ins", state["check_ins"].asInt() % kCheckInsPerEnvelope},
                 {"pockets", state["pockets"]}};
    }
    return state;
}

int taskStageId(Call& call) {
    return kTaskStages[static_cast<std::size_t>(progress(call)["changes"].asInt()) % std::size(kTaskStages)];
}

Json describeTask(Call& call) {
    const int stageId = taskStageId(call);
    const Chapter chapter = chapterOf(call, chapterOfStage(stageId));
    return {{"type", "stage"},
            {"course_name", chapter.product["name"]},
            {"name", stageOf(call, stageId)["name"]},
            {"gems", kGems},
            {"stage_id", stageId},
            {"category_id", chapterOfStage(stageId)},
            {"product_id", chapter.product["id"]}};
}

void sendTask(Call& call) {
    const Json state = progress(call);
    const bool shared = state["shared"].isTrue();
    const std::string date = call.dateTime().substr(0, 10);
    call.addItem("task", {{"status", state["done"].isTrue() ? 1 + shared : 0},
                          {"times", state["times"].asInt()},
                          {"date", date},
                          {"target_shares", kCheckInsPerEnvelope},
                          {"last_shares", state["check_ins"]},
                          {"pockets", state["pockets"].asInt()},
                          {"open_remind", "连续打卡的奖励"},
                          {"award_peoples", 1286},
                          {"task", describeTask(call)}});
    const Json checkIn{{"today_shared", shared},
                       {"gems", kGems},
                       {"times", state["times"].asInt()},
                       {"date", date},
                       {"success_notice", "打卡成功，万豆已到账"}};
    call.addItem("ntask", checkIn).key("ntask");
}

void changeTask(Call& call) {
    if (progress(call)["done"].isTrue()) call.refuse("今天的任务已经完成啦");
    addTo(progress(call), "changes", 1);
    sendTask(call);
}

void countExercise(Call& call, const Json& data) {
    addTo(progress(call), "times", data["logs"].size());
    const int stageId = taskStageId(call);
    const bool passed = data["stage_id"] == stageId && data["completed"].asInt() > 0 &&
                        stageOf(call, stageId)["me"]["stars"].asInt() > 0;
    if (passed) progress(call).at("done") = true;
    sendTask(call);
}

void checkIn(Call& call, const Json& /*data*/) {
    Json& state = progress(call);
    if (!state["shared"].isTrue()) {
        state.at("shared") = true;
        if (addTo(state, "check_ins", 1) == kCheckInsPerEnvelope) addTo(state, "pockets", 1);
        addTo(call.profile(), "days", 1);
        call.grant({.gems = kGems});
    }
    sendTask(call);
}

}  // namespace

void addDailyTask(Subjects& subjects) {
    subjects.read("task", sendTask);
    subjects.onLogin(sendTask);
    subjects.action("change_task", changeTask);
    subjects.onRecord("exercise", countExercise);
    subjects.onRecord("share_task", checkIn);
    subjects.onRecord("share_ntask", checkIn);
}

}  // namespace qm::demo
