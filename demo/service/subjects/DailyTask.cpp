// Today's task and the check-in that follows it.

#include "demo/service/Subjects.h"
#include "demo/service/subjects/Courses.h"

namespace qm::demo {
namespace {

constexpr int kGems = 5;
constexpr int kCheckInsPerEnvelope = 7;

struct Task {
    int stageId;
    const char* name;
};

// Each is the first stage of a chapter of primary mathematics, so it is open to everyone.
constexpr int kProductId = 101;
// Every stage here has to belong to kProductId, because describe sends that one product with each
// of them.
constexpr Task kTasks[] = {{1101, "分数的意义"}, {1201, "加减乘除"}, {1301, "凑整巧算"}};

// The pupil's record, with what belongs to an earlier day cleared. A new pupil has checked in on no day yet; the demo
// pupil's model starts a day short of an envelope.
Json& progress(Call& call) {
    Json& state = call.state("daily_task", {{"check_ins", 0}});
    if (state["day"] != call.today()) {
        // Built in full from the old record before replacing it, and whatever isn't named here,
        // such as "done" or "changes", is dropped. A full 7 check-ins become 0 only now, so the
        // app can show 7 on the day itself; 3 stay 3, even after missed days.
        state = {{"day", call.today()},
                 {"check_ins", state["check_ins"].asInt() % kCheckInsPerEnvelope},
                 {"pockets", state["pockets"]}};
    }
    return state;
}

const Task& todaysTask(Call& call) {
    // Goes round the list: no change gives the first task, 4 changes give the second. Each day
    // begins with the first again.
    return kTasks[static_cast<std::size_t>(progress(call)["changes"].asInt()) % std::size(kTasks)];
}

Json describe(const Task& task) {
    return {{"type", "stage"},         {"course_name", "小学数学"}, {"name", task.name},
            {"gems", kGems},           {"stage_id", task.stageId},  {"category_id", chapterOfStage(task.stageId)},
            {"product_id", kProductId}};
}

void sendTask(Call& call) {
    const Json state = progress(call);
    const bool shared = state["shared"].isTrue();
    const std::string date = call.dateTime().substr(0, 10);
    // The status is 0 while the task is open, 1 once it is done and 2 when it is also shared.
    // Sharing alone leaves it at 0.
    call.addItem("task", {{"status", state["done"].isTrue() ? 1 + shared : 0},
                          {"times", state["times"].asInt()},
                          {"date", date},
                          {"target_shares", kCheckInsPerEnvelope},
                          {"last_shares", state["check_ins"]},
                          {"pockets", state["pockets"].asInt()},
                          {"open_remind", "连续打卡的奖励"},
                          {"award_peoples", 1286},
                          {"task", describe(todaysTask(call))}});
    const Json checkIn{{"today_shared", shared},
                       {"gems", kGems},
                       {"times", state["times"].asInt()},
                       {"date", date},
                       {"success_notice", "打卡成功，万豆已到账"}};
    call.addItem("ntask", checkIn).key("ntask");
}

void changeTask(Call& call) {
    // After completion a change would put a different task under the "done" of the old one.
    if (progress(call)["done"].isTrue()) call.refuse("今天的任务已经完成啦");
    addTo(progress(call), "changes", 1);
    sendTask(call);
}

void countExercise(Call& call, const Json& data) {
    // Answers from any stage add to the day's count, not just those of the task.
    addTo(progress(call), "times", data["answer"].size());
    const int stageId = todaysTask(call).stageId;
    // The stars are read from the saved stage, not from the record, so a result has to be saved
    // before this runs for the same record to complete the task.
    const bool passed = data["stage_id"] == stageId && data["completed"].asInt() > 0 &&
                        stageOf(call, stageId)["me"]["stars"].asInt() > 0;
    if (passed) progress(call).at("done") = true;
    sendTask(call);
}

void checkIn(Call& call, const Json& /*data*/) {
    Json& state = progress(call);
    // Two kinds of record lead here and may both arrive on one day; the first pays, the others
    // just send the state again.
    if (!state["shared"].isTrue()) {
        state.at("shared") = true;
        // Equality is enough, since the count rises by one a day at most and is wrapped at the
        // next: 6 becomes 7 and gives one envelope.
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
