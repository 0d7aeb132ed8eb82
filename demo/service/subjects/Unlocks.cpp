// Opening a locked stage out of turn, with gems or with one of the pupil's few chances.

#include "data/player/ExerciseType.h"
#include "demo/service/Subjects.h"
#include "demo/service/subjects/Courses.h"

namespace qm::demo {
namespace {

constexpr int kFirstChances = 2;

Json& chancesOf(Call& call) {
    return call.state("unlock_chances", {{"times", kFirstChances}});
}

void sendChances(Call& call) {
    call.addItem("stage_time_unlock", chancesOf(call)).key("stage_time_unlock");
}

void spendChance(Call& call) {
    if (addTo(chancesOf(call), "times", -1) < 0) call.refuse("解锁机会已经用完了");
    sendChances(call);
}

void unlock(Call& call) {
    Json stage = stageOf(call, call.intParam("stage_id"));
    if (stage["valid"].asInt() <= 0) call.refuse("这个关卡还没有开启");
    if (exerciseTypeOf(stage) == ExerciseType::Hidden) call.refuse("此关卡需要四叶草解锁");
    // Nobody pays twice: the app's copy is out of date, so it gets the present one.
    if (stage["me"]["locked"] == 0) return call.include("stages", {{"category_id", stage["category_id"].dump()}});

    const std::string way = call.param("unlock_type");
    if (way == "gem") {
        call.spendGems(stage["unlock_rule"]["gem"]["gems"].asInt());
    } else if (way == "times") {
        spendChance(call);
    } else {
        call.refuse("不支持这种解锁方式");
    }
    stage.at("me").at("locked") = 0;
    stage.at("me").at("unlock_info") = {{"type", way}};
    saveStage(call, stage);
}

}  // namespace

void addUnlocks(Subjects& subjects) {
    subjects.action("unlock", unlock);
    subjects.onLogin(sendChances);
}

}  // namespace qm::demo
