// Handing out exams, and settling what the pupil did with them. The service goes by the same rules as the app, but
// works from the answers alone and keeps its own books.

#include <algorithm>
#include <vector>

#include "base/JsonTools.h"
#include "data/player/rules/AnswerSheet.h"
#include "data/player/rules/StageRules.h"
#include "demo/service/Subjects.h"
#include "demo/service/subjects/Courses.h"

namespace qm::demo {
namespace {

constexpr int kExamsPerRead = 3;

// A stage with more questions than it asks takes the next of them in each exam, so a replay is not the same play.
// Every exam keeps the stage's order: a stage that asks all of its questions asks them in the same order each time,
// since a replay that began with the second would look like the last play taken up again, counted from 1.
void readExercise(Call& call) {
    const Json stage = stageOf(call, call.intParam("stage_id"));
    const auto pool = questionsOfStage(call, stage["id"].asInt());
    const int poolSize = static_cast<int>(pool.size());
    const int length = std::min(stage["questions"].asInt(), poolSize);

    Json exams = Json::array();
    Json questions = Json::object();
    for (int exam = 0; exam < kExamsPerRead; ++exam) {
        const int start = (stage["me"]["rounds"].asInt() + exam) * length;
        std::vector<int> places;
        for (int i = 0; i < length; ++i) places.push_back((start + i) % poolSize);
        std::ranges::sort(places);
        Json ids = Json::array();
        for (const int place : places) {
            const Json& question = *pool[place];
            questions.SetMember(std::to_string(question["id"].asInt()), question);
            ids.PushBack(question["id"]);
        }
        exams.PushBack({{"questions", std::move(ids)}, {"usetimes", 0}, {"spare", 0}});
    }
    call.answer({{"version", "v2"}, {"exams", std::move(exams)}, {"questions", std::move(questions)}});
}

// The exercise as it stood at its last answer.
Json replayAnswers(const Json& stage, const Json& data) {
    const Json& answers = data["answer"];
    Json play{
        {"type", stage["type"]},         {"max_hp", stage["max_errors"].asInt()}, {"question_count", data["questions"]},
        {"total_no", data["questions"]}, {"current_no", answers.size()},          {"logs", answers}};
    for (const Json& answer : answers.elements()) addTo(play, "duration", answer["duration"].asInt());
    tallyAnswers(play);
    play.SetMember("completed", isExerciseOver(stage, play) ? 1 : 0);
    return play;
}

void grant(Call& call, const Reward& reward, int stars = 0) {
    call.grant({.coins = reward.coins, .gems = reward.gems, .experiences = reward.experiences, .stars = stars});
}

// Pays those of the tasks that are new, and returns the gems of all that are done.
int completeTasks(Call& call, Json& stage, int tasks) {
    const int doneBefore = stage["me"]["tasks"].asInt();
    int gems = 0;
    for (int i = 0; taskBit(i) != 0; ++i) {
        const Reward award = Reward::of(stage["task"][i]["award"]);
        if ((doneBefore | tasks) & taskBit(i)) gems += award.gems;
        if (tasks & ~doneBefore & taskBit(i)) {
            grant(call, award);
            addTo(stage.at("me"), "gems", award.gems);
        }
    }
    stage.at("me").SetMember("tasks", doneBefore | tasks);
    return gems;
}

void grantClover(Call& call, Json& stage, const Json& play) {
    const Json& clover = stage["clover"];
    if (!clover["enabled"].isTrue() || stage["me"]["clovers"].asInt() > 0 || !isRuleDone(clover["rule"], play)) return;
    Json hidden = stageOf(call, clover["for_stage_id"].asInt());
    if (addTo(hidden.at("me"), "clovers", 1) >= hidden["need_clovers"].asInt()) hidden.at("me").SetMember("locked", 0);
    saveStage(call, hidden);
    stage.at("me").SetMember("clovers", 1);
}

void unlockStageAfter(Call& call, int stageId) {
    const int nextId = wayOnFrom(stagesOf(call, chapterOfStage(stageId)), stageId).next;
    if (nextId <= 0) return;
    Json next = stageOf(call, nextId);
    if (next["valid"].asInt() > 0) next.at("me").SetMember("locked", 0);
    saveStage(call, next);
}

void settleExercise(Call& call, const Json& data) {
    if (data["completed"].asInt() == 0) return;
    Json stage = stageOf(call, data["stage_id"].asInt());
    const Json play = replayAnswers(stage, data);
    const int stars = starsEarned(stage, play);
    const int starsGained = std::max(0, stars - stage["me"]["stars"].asInt());

    Reward reward = stars > 0 ? questionReward(stage, play["corrects"].asInt()) : Reward{};
    if (starsGained > 0) reward.gems += starGems(stage, stars, data["random_seed"].asInt());
    reward.gems += completeTasks(call, stage, tasksMet(stage, play));
    reward.gems = std::max(0, reward.gems - stage["me"]["gems"].asInt());
    grant(call, reward, starsGained);
    grantClover(call, stage, play);
    addTo(call.profile(), "times", play["logs"].size());
    addTo(call.profile(), "finished", play["corrects"].asInt());

    Json& me = stage.at("me");
    addTo(me, "stars", starsGained);
    addTo(me, "gems", reward.gems);
    addTo(me, "rounds", stars > 0 ? 1 : 0);
    saveStage(call, stage);
    if (stars > 0) unlockStageAfter(call, stage["id"].asInt());
}

void settleVideo(Call& call, const Json& data) {
    Json stage = stageOf(call, data["stage_id"].asInt());
    int tasks = 0;
    for (int i = 0; taskBit(i) != 0; ++i) {
        const Json& rule = stage["task"][i]["rule"];
        if (rule["type"] == "video_gt" && rule["value"].asInt() <= data["video_time"].asInt()) tasks |= taskBit(i);
    }
    completeTasks(call, stage, tasks);
    saveStage(call, stage);
}

void spendMagic(Call& call, const Json& data) {
    Json* owned = call.state("items").find(std::to_string(data["type"].asInt()));
    if (!owned || (*owned)[0]["count"].asInt() <= 0) call.refuse("魔法已经用完了");
    addTo(owned->elements().front(), "count", -1);
    call.include("items");
}

}  // namespace

void addExercises(Subjects& subjects) {
    subjects.read("exercise", readExercise);
    subjects.onRecord("exercise", settleExercise);
    subjects.onRecord("view_video", settleVideo);
    subjects.onRecord("use_magic", spendMagic);
}

}  // namespace qm::demo
