// Playing a stage. What a finished exercise changes is in PlayerSettlement.cpp.

#include <algorithm>

#include "base/JsonTools.h"
#include "data/Client.h"
#include "data/cache/CacheBase.h"
#include "data/player/CacheKeys.h"
#include "data/player/ChangeMessages.h"
#include "data/player/ExerciseType.h"
#include "data/player/Player.h"
#include "data/player/rules/AnswerSheet.h"
#include "data/player/rules/Exams.h"
#include "data/player/rules/RoundLogs.h"
#include "data/player/rules/StageRules.h"
#include "platform/Settings.h"

namespace qm {

namespace {

// Builds the record of a stage round, takes answers into it and keeps its score until the round
// ends. getExercise with create set fills exerciseData_, which the later calls read and change in
// place, so it has to come first. An answer passes through finishExerciseQuestion, which logs it,
// recounts with calExerciseData and then moves to another question or calls finishExercise. A
// timed round can also end in exerciseTimeCountAdd, and useMarktimeMagic takes the last answer
// back. setVideoTime stands apart: it works on the stored stage and pays tasks met by watching.
bool isExamForm(const Json& entry) {
    return entry["version"] == "v2";
}

// Spare exams don't count: with one exam already used and one unused spare, the result is false.
// An entry in the older form gives false too.
bool hasUnplayedExam(const Json& entry) {
    return isExamForm(entry) && std::ranges::any_of(entry["exams"].elements(), [](const Json& exam) {
               return exam["spare"].asInt() == 0 && exam["usetimes"].asInt() == 0;
           });
}

// tasks and origntasks start equal; calExerciseData later raises tasks and keeps origntasks as its
// base. Category 3 with chapter_no 4 gives the chapter "3-4".
Json newExercise(const Json& stage, const Json& category, Json questions) {
    const int tasks = stage["me"]["tasks"].asInt();
    const int health = stage["max_errors"].asInt();
    Json record = newRecord({{"stage_id", stage["id"].asInt()},
                             {"stage_name", stage["name"].asString()},
                             {"category_id", stage["category_id"].asInt()},
                             {"type", stage["type"].asInt()},
                             {"chapter", format("%d-%d", category["no"].asInt(), stage["chapter_no"].asInt())},
                             {"time_limit", stage["time_limit"].asInt()},
                             {"hp", health},
                             {"max_hp", health},
                             {"stars", 0},
                             {"star_poses", starPositions(stage, questions.size())},
                             {"tasks", tasks},
                             {"origntasks", tasks},
                             {"random_seed", 0},
                             {"end_time", 0}},
                            Client::serverTime());
    // The move has to stay after the record is built, because star_poses needs questions.size().
    setQuestions(record, std::move(questions));
    return record;
}

// A trap stage may give its stars all at once, and their marks would then cover each other.
bool starMarksCoincide(const Json& stage) {
    const Json& rules = stage["star_rules"];
    return exerciseTypeOf(stage) == ExerciseType::Trap && rules.size() >= 2 && rules[0]["value"] == rules[1]["value"];
}

// Makes the question current again, right only if an answer still in the logs was.
void returnToQuestion(Json& record, const Json& id) {
    const auto isIt = [&](const Json& entry) { return entry["id"].asInt() == id.asInt(); };
    // Positions count from 1 and the array from 0, so position 4 is questions[3]. Searching from
    // the end makes the later position win if an id occurs twice; an unknown id changes nothing.
    for (int position = record["total_no"].asInt(); position >= 1; --position) {
        if (!isIt(record["questions"][position - 1])) continue;
        record.SetMember("current_no", position);
        const auto solvedIt = [&](const Json& log) { return isIt(log) && log["is_right"].asInt() != 0; };
        setCurrentStatus(record, std::ranges::any_of(record["logs"].elements(), solvedIt));
        return;
    }
}

int timeMagicType() {
    return Settings::getInstance()->get("marktime")["type"].asInt();
}

}  // namespace

// The result is the negation of what preload returns. An entry without an unplayed exam, which
// includes any entry in the older form, sets the last argument.
bool Player::preloadExercise(int stageId, StatusCallback callback, const void* target) {
    const bool needsNewExam = !hasUnplayedExam(getData(cache_key::exercise(stageId)));
    return !preload({{"type", "exercise"}, {"stage_id", stageId}}, std::move(callback), target, needsNewExam);
}

const Json& Player::getExercise(int stageId, bool create, const std::string& tag) {
    // Without create, stageId and tag are ignored and the current record is returned, whichever
    // stage it belongs to.
    if (!create) return exerciseData_;

    const std::string key = cache_key::exercise(stageId);
    Json& entry = editData(key);
    const Json& stage = getStage(stageId);
    const Json& category = getCategory(stage["category_id"].asInt());
    if (entry.isNull()) return Json::null();
    // Stays ahead of the lines that overwrite exerciseData_, so the previous round is dealt with
    // before its record is replaced.
    queueOpenRound();
    if (!isExamForm(entry)) {
        createExerciseV1(entry, stage, category);
        return exerciseData_;
    }
    // Leaves the previous exerciseData_ in place, whereas createExerciseV1 clears it before its
    // own checks.
    if (stage.isNull() || category.isNull()) return Json::null();

    exerciseData_ = newExercise(stage, category, takeExam(entry));
    cacheGroup_.save(key);
    exerciseData_.SetMember("stage_type", stage["type"].asInt());
    exerciseData_.SetMember("target_corrects", stage["target_corrects"].asInt());
    exerciseData_.SetMember("tag", tag);
    if (starMarksCoincide(stage)) exerciseData_.SetMember("star_poses", Json::array({15, 50, 85}));
    return exerciseData_;
}

void Player::createExerciseV1(const Json& entry, const Json& stage, const Json& category) {
    // Cleared first, so that a missing pool, stage or category leaves a null record and not the
    // previous round.
    exerciseData_ = nullptr;
    if (entry["pool"].isNull() || stage.isNull() || category.isNull()) return;
    exerciseData_ = newExercise(stage, category, drawFromPool(entry["pool"], stage["questions"].asInt()));
    exerciseData_.SetMember("question_status", Json::array());
}

bool Player::finishExerciseQuestion(const Json& answer, int isRight) {
    // Nothing is logged or counted when the record isn't waiting for an answer.
    if (!awaitsAnswer(exerciseData_)) return false;
    logAnswer(exerciseData_, answer, isRight, Client::serverTime());
    // A wrong answer leaves the question's status as it was.
    if (isRight != 0) setCurrentStatus(exerciseData_, true);
    calExerciseData();

    // The recount above may have completed the round, so it has to run before this test. A next of
    // 0 means that the round is over or no question is left, and both end it.
    if (const int next = isCompleted(exerciseData_) ? 0 : nextQuestion(exerciseData_)) {
        exerciseData_.SetMember("current_no", next);
        keepOpenRound("exercise", exerciseLog(exerciseData_));
    } else {
        exerciseData_.SetMember("completed", 1);
        finishExercise();
    }
    return true;
}

void Player::calExerciseData() {
    Json& record = exerciseData_;
    if (record.isNull()) return;
    const int stageId = record["stage_id"].asInt();
    const Json& stage = getStage(stageId);

    tallyAnswers(record);
    if (isExerciseOver(stage, record)) record.SetMember("completed", 1);
    record.SetMember("stars", starsEarned(stage, record));
    if (!stage.has("task")) return;

    const int before = record["tasks"].asInt();
    const int original = record["origntasks"].asInt();
    // Built from the original tasks and not from the last count, so a task met in this round is
    // lost again if its answer is taken back. With original 1 and met 2 the result is 3; once met
    // falls to 0 it is 1 again.
    const int tasks = original | tasksMet(stage, record);
    // Testing before keeps later recounts from repeating the event while all tasks stay met.
    // Testing original keeps it silent when the stage already had them all, for instance after
    // reloadExerciseTask.
    if (tasks == kAllTasks && before != kAllTasks && original != kAllTasks) {
        addEvent(format("s%d-task_award", stageId), {{"from", before}, {"to", kAllTasks}, {"stage_id", stageId}}, true);
    }
    record.SetMember("tasks", tasks);
}

// Takes over tasks the stored stage has gained since the round began, such as those set by
// setVideoTime, then recounts on that base.
void Player::reloadExerciseTask() {
    exerciseData_.SetMember("origntasks", getStage(exerciseData_["stage_id"].asInt())["me"]["tasks"].asInt());
    calExerciseData();
}

void Player::exerciseTimeCountAdd() {
    if (exerciseData_.isNull()) return;
    const int duration = addTo(exerciseData_, "duration", 1);
    // The limit itself is still allowed: with a time_limit of 60, a duration of 60 plays on and 61
    // ends the round. Other types count the duration too but don't end by it.
    if (exerciseTypeOf(exerciseData_) == ExerciseType::Timed && duration > exerciseData_["time_limit"].asInt()) {
        exerciseData_.SetMember("completed", 1);
        finishExercise();
    }
}

bool Player::useMarktimeMagic() {
    if (!spendTimeMagic(exerciseData_)) return false;
    const Json undone = undoLastAnswer(exerciseData_);
    // Comes before the log entry, which takes its position from current_no and so names the
    // question to be answered again.
    returnToQuestion(exerciseData_, undone["id"]);
    keepOpenRound("exercise", exerciseLog(exerciseData_));
    logTimeMagic(exerciseData_, {{"where", "exercise"}, {"stage_id", exerciseData_["stage_id"]}}, undone);
    calExerciseData();
    return true;
}

// Only when the record has an answer that may be taken back.
bool Player::spendTimeMagic(const Json& record) {
    // useMagic stands last because && stops at the first false, so no magic is used when the
    // record fails a check.
    return !isCompleted(record) && record["current_no"].asInt() > 1 && !record["logs"].empty() &&
           useMagic(timeMagicType());
}

void Player::logTimeMagic(const Json& record, Json place, const Json& undoneAnswer) {
    place.SetMember("position", format("%d/%d", record["current_no"].asInt(), record["total_no"].asInt()));
    place.SetMember("is_answer_right", undoneAnswer["is_right"]);
    addLog("use_magic", Json{{"type", timeMagicType()}, {"ext", std::move(place)}});
}

void Player::addPlays(int stageId) {
    addLog("add_plays", Json{{"stage_id", stageId}});
}

void Player::setVideoTime(int stageId, int seconds) {
    Json* stage = stageIndex_.find(stageId);
    if (!stage) return;

    // The loop ends at the first index for which taskBit gives 0.
    for (int i = 0; taskBit(i) != 0; ++i) {
        const Json task = (*stage)["task"][i];
        // Read anew in each pass, because an earlier pass may have set a bit. Tasks at 30 and 60
        // seconds are both paid by one call with 90, and a second call pays neither.
        const int before = (*stage)["me"]["tasks"].asInt();
        const bool met = task["rule"]["type"] == "video_gt" && task["rule"]["value"].asInt() <= seconds;
        if (!met || (before & taskBit(i))) continue;

        const int after = before | taskBit(i);
        const Reward award = Reward::of(task["award"]);
        announceStageChange(*stage);
        stage->at("me").at("tasks") = after;
        // Counted as paid, or the next settlement would pay these gems again.
        addTo(stage->at("me"), "gems", award.gems);
        // The new task bit and gems are saved before the award is paid.
        stageIndex_.save(stageId);
        pay(award);

        const Json event{{"from", before}, {"type", task["type"]}, {"to", after}, {"stage_id", stageId}};
        if (after == kAllTasks) addEvent(format("s%d-task_award", stageId), event, true);
        // Event names count tasks from 1, so index 0 gives "task1".
        addEvent(format("s%d-task%d_award", stageId, i + 1), event, true);
        addLog("view_video", Json{{"stage_id", stageId},
                                  {"category_id", (*stage)["category_id"].asInt()},
                                  {"video_time", seconds},
                                  {"view_time", Client::serverTime()}});
    }
}

}  // namespace qm
