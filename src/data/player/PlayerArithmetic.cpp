// The mental-arithmetic adventure: timed rounds in which a question stays until it is answered right.

#include <algorithm>

#include "base/JsonTools.h"
#include "data/Client.h"
#include "data/cache/CacheBase.h"
#include "data/player/CacheKeys.h"
#include "data/player/ChangeMessages.h"
#include "data/player/Player.h"
#include "data/player/rules/AnswerSheet.h"
#include "data/player/rules/Exams.h"
#include "data/player/rules/Reward.h"
#include "data/player/rules/RoundLogs.h"

namespace qm {

namespace {

// Runs a timed arithmetic round from the cached exam to its settlement. getKsExercise builds the
// one running record, ksExerciseData_, and answers and clock ticks then change it in place. When
// every question is right, the health is used up or the time runs out, the record is marked
// completed and finishKsExercise logs it, settles it against the cached stage and syncs. The
// "completed" mark must come before that call, because an uncompleted round is logged but not
// settled.
constexpr int kDefaultHealth = 3;

// Tells whether the running round can still show an award. "rounds" under "me" does not yet count
// this round: with 3 rounds needed and 2 passed, 2 < 3 holds here, and passKsStage later sees 3 <=
// 3 after adding one.
bool stillPaysRounds(const Json& stage) {
    const Json& award = stage["round_award"];
    const int rounds = stage["me"]["rounds"].asInt();
    const int limit = award["rounds"].asInt(award["max_rounds"].asInt());
    return stage.has("round_award") &&
           ((award.has("max_rounds") && rounds < limit) || rounds < stage["rounds"].asInt());
}

// The award shown while playing grows with the right answers.
Reward awardSoFar(const Json& stage, const Json& record) {
    const Reward full = Reward::of(stage["round_award"]);
    // Each amount is scaled on its own by corrects out of total_no, so this must run after
    // tallyAnswers has renewed those counts.
    const auto part = [&](int amount) {
        return shareOf(amount, record["corrects"].asInt(), record["total_no"].asInt());
    };
    return {part(full.experiences), part(full.coins), part(full.gems)};
}

// Decides both when a round ends and whether it was passed. A record with a total of 0 counts as
// all right, since 0 >= 0.
bool hasAllRight(const Json& record) {
    return record["corrects"].asInt() >= record["total_no"].asInt();
}

// The rules add up instead of replacing each other: with 2 chips from round 1 and 5 more from
// round 3, two rounds give 2 and three give 7. The sum is a double, so that large values cannot
// overflow an int before the clamp.
int chipsAfter(const Json& stage, int rounds) {
    double chips = 0;
    for (const Json& rule : stage["chips_rule"].elements()) {
        if (rule["rounds_ge"].asInt() <= rounds) chips += rule["chips"].asInt();
    }
    return clampToInt(chips);
}

// The name holds both the product and the stage id, as in "ks_change-4-17", so that equal stage
// ids in two products stay apart.
void announceChange(int product, const Json& stage) {
    announceFirstChange(format("ks_change-%d-%d", product, stage["id"].asInt()), stage);
}

}  // namespace

const Json& Player::getKsEnergy() {
    return getData("ks_energy");
}

// Works the energy out anew from the cached entry and the server's time at each call and stores
// nothing.
int Player::getKsCurrentEnergy() {
    return currentEnergy(getKsEnergy(), Client::serverTime());
}

const Json& Player::getKsStages(int product) {
    return getData(cache_key::ksStages(product))["stages"];
}

const Json& Player::getKsStage(int product, int stage) {
    return elementById(getKsStages(product), stage);
}

bool Player::preloadKsExercise(int product, int stage, StatusCallback callback, const void* target) {
    const auto isUnplayed = [](const Json& exam) { return exam["usetimes"].asInt() == 0; };
    // An empty or absent list of exams also asks for a new one, because none_of is true when there
    // is nothing to look at.
    const bool needsNewExam =
        std::ranges::none_of(getData(cache_key::ksExercise(product, stage))["exams"].elements(), isUnplayed);
    // The result is the opposite of what preload returns.
    return !preload({{"type", "ks_exercise"}, {"product_id", product}, {"stage_id", stage}}, std::move(callback),
                    target, needsNewExam);
}

// Without `build` this only returns the running record. With it, a new round replaces that record,
// unless the exercise is not cached: then null comes back and the old record stays as it was.
const Json& Player::getKsExercise(int product, int stageId, bool build) {
    if (!build) return ksExerciseData_;
    const std::string key = cache_key::ksExercise(product, stageId);
    Json& entry = editData(key);
    if (entry.isNull()) return Json::null();

    // Must come before ksExerciseData_ is overwritten below, while the earlier round is still in
    // it.
    queueOpenRound();
    const Json& stage = getKsStage(product, stageId);
    // A stage without "hp" gets 3, and the round starts with "hp" equal to "max_hp".
    const int health = stage["hp"].asInt(kDefaultHealth);
    ksExerciseData_ = newRecord({{"product_id", product},
                                 {"stage_id", stageId},
                                 {"stage_name", stage["name"].asString()},
                                 {"time_limit", stage["time_limit"].asInt()},
                                 {"max_hp", health},
                                 {"hp", health},
                                 {"target_corrects", stage["target_corrects"].asInt()},
                                 {"fraction_no_reduce", entry["fraction_no_reduce"].asInt()},
                                 {"question_begintime", 0},
                                 {"continuous_right", 0},
                                 {"end_time", 0}},
                                Client::serverTime());
    // takeExam works on the cache entry itself, which is why the entry is saved right after.
    setQuestions(ksExerciseData_, takeExam(entry));
    cacheGroup_.save(key);
    return ksExerciseData_;
}

// Logs one answer and moves the round on. Returns false, with nothing changed here, when the
// record awaits no answer.
bool Player::finishKsExerciseQuestion(const Json& answer, int isRight) {
    Json& record = ksExerciseData_;
    if (!awaitsAnswer(record)) return false;

    const bool right = isRight != 0;
    logAnswer(record, answer, isRight, Client::serverTime());
    // Only a right answer closes the question. After a wrong one neither the status nor current_no
    // is moved here, so the same question is asked again.
    if (right) setCurrentStatus(record, true);
    // Counts the unbroken run of right answers: right, right, wrong, right gives 1, 2, 0, 1.
    record.SetMember("continuous_right", right ? record["continuous_right"].asInt() + 1 : 0);
    tallyAnswers(record);

    const Json& stage = getKsStage(record["product_id"].asInt(), record["stage_id"].asInt());
    if (stillPaysRounds(stage)) awardSoFar(stage, record).writeTo(record);

    // Health below 1 ends the round too. Whether it was passed is decided later, by hasAllRight in
    // settleKsRound.
    if (hasAllRight(record) || record["hp"].asInt() < 1) {
        record.SetMember("completed", 1);
        finishKsExercise();
    } else {
        if (right) addTo(record, "current_no", 1);
        keepOpenRound("ks_exercise", arithmeticLog(record, Client::serverTime()));
    }
    return true;
}

void Player::ksExerciseTimeCountAdd() {
    Json& record = ksExerciseData_;
    if (record.isNull() || isCompleted(record)) return;
    const int limit = record["time_limit"].asInt();
    // The limit itself is still allowed: with a limit of 60 the 61st call ends the round. A limit
    // below 1 means no limit, but the duration is counted all the same.
    if (addTo(record, "duration", 1) > limit && limit >= 1) {
        record.SetMember("completed", 1);
        finishKsExercise();
    }
}

bool Player::finishKsExercise() {
    Json& record = ksExerciseData_;
    // "active" marks a round that is already finished, so a second call cannot log or pay it
    // again. A round without answers is neither logged nor settled.
    if (record["active"].asInt() >= 1 || record["logs"].empty()) return false;
    record.SetMember("active", 1);
    record.SetMember("end_time", Client::serverTime());
    // The answers are kept whether or not there is anything to settle.
    logRound("ks_exercise", arithmeticLog(record, Client::serverTime()));

    // A round left before its end is logged and synced but changes no stage, and the result is
    // then false.
    const bool settled = isCompleted(record) && settleKsRound();
    syncToServer("ks_exercise");
    return settled;
}

// False when the round's stage is no longer cached.
bool Player::settleKsRound() {
    Json& record = ksExerciseData_;
    const int product = record["product_id"].asInt();
    const std::string key = cache_key::ksStages(product);
    Json& entry = editData(key);
    Json* stages = entry.find("stages");
    // The stage is looked up inside the entry being edited, so that the changes made through the
    // pointer land in the cache and are saved below.
    Json* stage = stages ? findById(*stages, record["stage_id"].asInt()) : nullptr;
    if (!stage) return false;

    const bool passed = hasAllRight(record);
    record.SetMember("pass", passed);
    if (passed) {
        // The next stage is simply the following element of the list, and the last stage has none.
        passKsStage(product, *stage, stage == &stages->elements().back() ? nullptr : stage + 1);
    } else {
        // Overwrites the partial award shown while playing, since a failed round pays nothing.
        Reward{}.writeTo(record);
    }
    // The day's count grows for failed rounds as well as passed ones.
    addTo(entry, "rounds_day", 1);
    cacheGroup_.save(key);
    return true;
}

void Player::passKsStage(int product, Json& stage, Json* next) {
    // Announced before the counts below change the stage.
    announceChange(product, stage);
    Json& me = stage.at("me");
    const int rounds = addTo(me, "rounds", 1);
    // Set to the whole sum for this number of rounds, not added to the earlier value. The test for
    // opening the next stage reads "chips", which this line leaves alone.
    me.SetMember("pending_chips", chipsAfter(stage, rounds));

    const int roundsNeeded = stage["rounds"].asInt();
    if (next && rounds >= roundsNeeded && me["chips"].asInt() >= stage["chips"].asInt()) {
        announceChange(product, *next);
        next->at("me").at("opened") = 1;
    }
    // `rounds` already includes this one: with 3 needed, passes 1 to 3 pay in full and the fourth
    // pays nothing.
    if (rounds <= roundsNeeded) {
        const Reward award = Reward::of(stage["round_award"]);
        award.writeTo(ksExerciseData_);
        pay(award);
    }
}

// Moves the scenario on only when `no` is the current slide. At slide 2 with next_no 3, reading 2
// stores 3 and returns true, while reading slide 1 again is only logged and returns false.
bool Player::ksReadScenario(int product, int no) {
    const std::string key = cache_key::ksStages(product);
    Json& entry = editData(key);
    const int before = entry["scenario_current_no"].asInt();
    if (before == no && entry.isObject()) {
        for (const Json& slide : getData(cache_key::ksScenario(product))["slides"].elements()) {
            if (slide["no"].asInt() == no) entry.SetMember("scenario_current_no", slide["next_no"].asInt());
        }
        cacheGroup_.save(key);
    }
    addLog("ks_read_scenario", Json{{"product_id", product}, {"no", no}});
    syncToServer("ks_read_scenario");
    return before < entry["scenario_current_no"].asInt();
}

}  // namespace qm
