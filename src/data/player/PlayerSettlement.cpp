// What a finished exercise changes: the stage, its neighbours, the chapter, the profile and the daily task.

#include <algorithm>

#include "base/JsonTools.h"
#include "base/Text.h"
#include "data/Client.h"
#include "data/cache/CacheBase.h"
#include "data/player/ChangeMessages.h"
#include "data/player/ExerciseType.h"
#include "data/player/Player.h"
#include "data/player/rules/AnswerSheet.h"
#include "data/player/rules/RoundLogs.h"
#include "data/player/rules/StageRules.h"
#include "engine/core/Random.h"
#include "framework/VMessage.h"

namespace qm {

namespace {

constexpr int kRoundsForReviewAward = 3;

}  // namespace

// The settling of one completed record, step by step.
class Player::Settlement {
public:
    // Takes the gain before payRewards overwrites the stage's stars. A best of 1 followed by 3
    // stars gives 2; a best of 3 followed by 1 gives 0, so a weaker replay takes nothing away.
    Settlement(Player& player, Json& stage)
        : player_(player),
          record_(player.exerciseData_),
          stage_(stage),
          stageId_(record_["stage_id"].asInt()),
          categoryId_(record_["category_id"].asInt()),
          stars_(record_["stars"].asInt()),
          starsGained_(std::max(0, clampToInt(stars_ - stage["me"]["stars"].asDouble()))) {}

    // The order matters. The stage change is judged before payRewards writes the new stars and
    // tasks, and the category is totalled after them. Without stars the round is not counted and
    // nothing is unlocked by moveOn, but rewards are still settled.
    void run() {
        grantClover();
        if (starsGained_ > 0 || me()["tasks"].asInt() != record_["tasks"].asInt()) announceStageChange(stage_);
        payRewards();
        if (stars_ > 0) {
            countRound();
            moveOn();
        }
        // Saved even for a round without stars, since settleTasks may have changed the tasks and
        // gems.
        player_.stageIndex_.save(stageId_);
        if (starsGained_ > 0) updateCategory();
        if (stars_ > 0) completeDailyTask();
    }

private:
    Json& me() { return stage_.at("me"); }

    void grantClover();
    void payRewards();
    double settleTasks();
    void countRound();
    void moveOn();
    void updateCategory();
    void completeDailyTask();

    Player& player_;
    Json& record_;
    Json& stage_;
    // Members are initialised in the order declared here, not in that of the constructor's list.
    // record_ and stage_ must stay above these four, and stars_ above starsGained_.
    const int stageId_;
    const int categoryId_;
    const int stars_;
    const int starsGained_;
};

// A stage gives its one clover to the hidden stage that it names.
void Player::Settlement::grantClover() {
    const Json& clover = stage_["clover"];
    if (!clover["enabled"].isTrue() || stage_["me"]["clovers"].asInt() >= 1 || !isRuleDone(clover["rule"], record_))
        return;
    const int hiddenId = clover["for_stage_id"].asInt();
    Json* hidden = player_.stageIndex_.find(hiddenId);
    if (!hidden || exerciseTypeOf(*hidden) != ExerciseType::Hidden || !hidden->has("need_clovers")) return;

    const int clovers = addTo(hidden->at("me"), "clovers", 1);
    // Marks the giving stage, so that it gives no second clover. If the stage named itself, the
    // addition above has already set its count.
    if (hidden != &stage_) me().at("clovers") = 1;
    if (clovers >= (*hidden)["need_clovers"].asInt()) {
        announceAboutStage("stage_unlock", *hidden);
        hidden->at("me").at("locked") = 0;
    }
    announceAboutStage("clover_get", *hidden);
    player_.stageIndex_.save(hiddenId);
}

// Adds up the gems that the stage owes in total, from questions, new stars and done tasks, and
// then pays only what exceeds its earlier payments.
void Player::Settlement::payRewards() {
    const int corrects = record_["corrects"].asInt();
    Reward reward = stars_ > 0 ? questionReward(stage_, corrects) : Reward{};

    double gemsDue = reward.gems;
    if (starsGained_ > 0) {
        me().at("stars") = stars_;
        gemsDue += starGems(stage_, stars_, record_["random_seed"].asInt());
    }
    // Say questions give 2 gems, stars 3 and a new task 4. settleTasks pays the 4 and sets the
    // stage's "gems" to 4; 9 are due, so 5 more are paid below. A replay without new stars is due
    // 2 + 4 = 6 against 9 paid, and gets 0.
    gemsDue += settleTasks();

    // The stage's "gems" are all that it has paid so far, so that no replay pays a gem twice.
    reward.gems = std::max(0, clampToInt(gemsDue - me()["gems"].asInt()));
    addTo(me(), "gems", reward.gems);
    // Written after the reduction, so the record shows the gems paid here and not those due.
    reward.writeTo(record_);
    player_.addProfile(reward.experiences, reward.coins, reward.gems, starsGained_, record_["logs"].size(), corrects);
}

// Pays the tasks done for the first time, and returns the gems of all that are done.
double Player::Settlement::settleTasks() {
    const int doneBefore = me()["tasks"].asInt();
    // Combining the bits keeps a task done once it has been done: 1 from before and 2 from this
    // round give 3.
    const int done = doneBefore | record_["tasks"].asInt();
    double gems = 0;
    for (int i = 0; taskBit(i) != 0; ++i) {
        if (!(done & taskBit(i))) continue;
        const Reward award = Reward::of(stage_["task"][i]["award"]);
        gems += award.gems;
        // A task done earlier adds its gems to the returned total, which offsets what the stage
        // has already paid, but is not paid again.
        if (doneBefore & taskBit(i)) continue;
        addTo(me(), "gems", award.gems);
        player_.pay(award);
    }
    me().at("tasks") = done;
    return gems;
}

// The test is for equality, so the event is added at the third round and not at the fourth or
// later.
void Player::Settlement::countRound() {
    if (addTo(me(), "rounds", 1) == kRoundsForReviewAward)
        player_.addEvent(format("s%d-review_award", stageId_), me(), true);
}

// The stage to unlock and the stage to move the view to are separate answers, and either may be
// absent, shown by a value not above 0. A next stage is unlocked only if it is found and marked
// valid.
void Player::Settlement::moveOn() {
    const WayOn way = wayOnFrom(player_.getCateStages(categoryId_), stageId_);
    Json* next = way.next > 0 ? player_.stageIndex_.find(way.next) : nullptr;
    if (next && (*next)["valid"].asInt() > 0) {
        if ((*next)["me"]["locked"].asInt() == 1) announceAboutStage("stage_unlock", *next);
        next->at("me").at("locked") = 0;
    }
    if (way.open > 0) {
        announceAboutCategory("cate_move",
                              {{"category_id", categoryId_}, {"from_stage", stageId_}, {"to_stage", way.open}});
    }
}

void Player::Settlement::updateCategory() {
    const Json& stages = player_.getCateStages(categoryId_);
    Json* category = player_.categoryIndex_.find(categoryId_);
    if (!stages.isArray() || !category) return;

    const Json totals = categoryTotals(stages);
    // Compared with the old totals before SetMembers replaces them, so the message goes out only
    // when the category turns from unfinished to completed.
    if (totals["completed"].isTrue() && !(*category)["me"]["completed"].isTrue()) {
        announceAboutCategory("cate_completed", {{"category_id", categoryId_}});
    }
    Json& me = category->at("me");
    if (!me.isObject()) me = Json::object();
    me.SetMembers(totals);
    player_.categoryIndex_.save(categoryId_);
}

void Player::Settlement::completeDailyTask() {
    Json& task = player_.editData("task");
    const Json& goal = task["task"];
    const bool isThisStage = goal["type"] == "stage" && stageId_ > 0 && goal["stage_id"].asInt() == stageId_;
    // The record must have been started as the task, and for the very stage that the task names.
    // Since the status is set to 1 below, a second round of that stage adds no further day.
    if (record_["tag"] != "task" || !isThisStage || task["status"].asInt() != 0) return;

    Json payload{{"from_data", task}};
    task.SetMember("status", 1);
    addTo(task, "times", record_["logs"].size());
    player_.cacheGroup_.save("task");
    addTo(player_.editData("profile"), "days", 1);
    player_.cacheGroup_.save("profile");
    VMessage::getInstance()->dispatch("task_change", std::move(payload));
}

// Returns true only if the round was settled. An unfinished round, or one whose stage or category
// is not at hand, is still logged and synced but gives false. A record already closed or without
// answers is left alone.
bool Player::finishExercise() {
    Json& record = exerciseData_;
    if (record["active"].asInt() > 0 || record["logs"].empty()) return false;
    Json* stage = stageIndex_.find(record["stage_id"].asInt());
    const bool settles = isCompleted(record) && stage && hasCategory(record["category_id"].asInt());

    // Closes the record: a second call fails the first check, so nothing is logged or paid twice.
    record.SetMember("active", 1);
    if (isCompleted(record)) {
        // Drawn before the settlement, where starGems reads the seed from the record.
        record.SetMember("random_seed", Random::integer(0, 100));
        record.SetMember("end_time", Client::serverTime());
    }
    // The answers reach the disk before anything else, and also when a reply has taken the stage away meanwhile: the
    // service can settle from them whatever is not settled here.
    logRound("exercise", exerciseLog(record));
    if (settles) Settlement(*this, *stage).run();
    syncToServer("exercise");
    return settles;
}

}  // namespace qm
