/*
 * Judges a round against its stage, prices the result and finds the way on through the chapter.
 * Stars, tasks and the end of a round rest on isRuleDone, so the record's "corrects" and "hp" must
 * be tallied first. Nothing here changes the stage or the record; results are returned for the
 * caller to store.
 */
#include "data/player/rules/StageRules.h"

#include <algorithm>

#include "base/JsonTools.h"
#include "data/player/ExerciseType.h"
#include "data/player/rules/AnswerSheet.h"

namespace qm {

namespace {

// Bit 0 of "unlock_mode": the stage opens when the one before it is passed.
constexpr int kUnlocksInOrder = 1;

bool isOnMainPath(const Json& stage) {
    // The mode outweighs "branch" when both are present. Mode 3 has bit 0 set and is on the path;
    // mode 2 is not.
    if (stage.has("unlock_mode")) return stage["unlock_mode"].asInt() & kUnlocksInOrder;
    return stage["branch"].asInt() == 0;
}

bool waitsToBePlayed(const Json& stage, int nextId) {
    const int id = stage["id"].asInt();
    // Id 0 is excluded because WayOn uses 0 for no stage.
    if (id == 0 || stage["valid"].asInt() <= 0 || stage["me"]["stars"].asInt() >= 1) return false;
    if (stage["me"]["locked"].asInt() == 0) return true;
    // A locked stage with a mode waits only if it is the one being unlocked now; one without a
    // mode waits if it is on the main path.
    return stage.has("unlock_mode") ? id == nextId : isOnMainPath(stage);
}

template <class Predicate>
int firstId(std::span<const Json> stages, Predicate matches) {
    const auto found = std::ranges::find_if(stages, matches);
    return found == stages.end() ? 0 : (*found)["id"].asInt();
}

// Without factors, replays pay in full.
double replayFactor(const Json& factors, int rounds) {
    if (factors.elements().empty()) return 1;
    // Rounds past the end keep the last factor: with 1, 0.5 and 0.2, the fifth replay pays 0.2.
    return factors[std::clamp(rounds, 0, factors.size() - 1)].asDouble();
}

}  // namespace

Json starPositions(const Json& stage, int questionCount) {
    Json positions = Json::array();
    for (const Json& rule : stage["star_rules"].elements()) {
        // A star for 6 right answers stands at 60 when there are 10 questions.
        positions.PushBack(percentOf(rule["value"].asInt(), questionCount));
    }
    return positions;
}

bool isExerciseOver(const Json& stage, const Json& record) {
    // A stage's own rule replaces all the conditions below, including the one on "hp".
    if (!stage["complete_rule"].isNull()) return isRuleDone(stage["complete_rule"], record);
    const int total = record["total_no"].asInt();
    // Reaching the last question is not enough: at question 10 of 10 with 9 logs, the round goes
    // on.
    if (record["current_no"].asInt() >= total && record["logs"].size() >= total) return true;
    return exerciseTypeOf(record) == ExerciseType::Hidden && record["hp"].asInt() <= 0;
}

int starsEarned(const Json& stage, const Json& record) {
    const auto isMet = [&](const Json& rule) { return isRuleDone(rule, record); };
    // Each rule counts by itself, so a later star can be earned without an earlier one.
    return static_cast<int>(std::ranges::count_if(stage["star_rules"].elements(), isMet));
}

int tasksMet(const Json& stage, const Json& record) {
    // Each task is a way of passing the stage ("在180秒内通关"): a round that earns no star completes none.
    if (starsEarned(stage, record) < 1) return 0;
    int mask = 0;
    for (int i = 0; taskBit(i) != 0; ++i) {
        // Meeting the first and third tasks gives 4 + 1 = 5. The loop ends at index 3, where
        // taskBit returns 0.
        if (isRuleDone(stage["task"][i]["rule"], record)) mask |= taskBit(i);
    }
    return mask;
}

int nextQuestion(const Json& record) {
    const int current = record["current_no"].asInt();
    if (exerciseTypeOf(record) == ExerciseType::Trap) {
        const Json& status = record["question_status"];
        for (int step = 0; step < status.size(); ++step) {
            // The 1-based current number is also the 0-based index of the next question, so the
            // search starts there and reaches the current one last. From question 4 with status 1,
            // 0, 1, 0, 1 it passes the fifth and first and returns 2. setCurrentStatus must have
            // run for the answer just given.
            const int index = (current + step) % status.size();
            if (status[index].asInt() == 0) return index + 1;
        }
    }
    return current < record["total_no"].asInt() ? current + 1 : 0;
}

Reward questionReward(const Json& stage, int corrects) {
    const Json& rules = stage["award"]["question"];
    const Reward each = Reward::of(rules["max"]);
    const double factor = replayFactor(rules["reduce"], stage["me"]["rounds"].asInt());
    // Multiplied in double and clamped once at the end: 10 coins for 8 right answers at factor 0.5
    // make 40.
    const auto earned = [&](int amount) { return clampToInt(static_cast<double>(amount) * corrects * factor); };
    return {earned(each.experiences), earned(each.coins), earned(each.gems)};
}

int starGems(const Json& stage, int stars, int seed) {
    // Needs at least one star, as the first star's award is at index 0.
    const Json& award = stage["award"]["gems"][stars - 1];
    double gems = award["base"].asInt();
    std::int64_t rates = 0;
    for (const Json& chance : award["random"].elements()) {
        rates += chance[0].asInt();
        // The chances add up to bands. With [30, 5] and [20, 10], seed 40 lies above 30 but within
        // 50 and adds 10 gems; seed 60 adds none. The check for a positive sum keeps a leading
        // chance of 0 from paying at seed 0.
        if (rates > 0 && rates >= seed) {
            gems += chance[1].asInt();
            break;
        }
    }
    return clampToInt(gems);
}

WayOn wayOnFrom(const Json& stages, int stageId) {
    const Json& finished = elementById(stages, stageId);
    if (finished.isNull()) return {};
    const auto all = stages.elements();
    // The position comes from the element's address, so `finished` has to refer into the array and
    // not to a copy.
    const auto before = all.first(&finished - all.data());
    const auto after = all.subspan(before.size() + 1);

    WayOn way;
    way.next = isOnMainPath(finished) ? firstId(after, isOnMainPath) : -1;
    // Reads `way.next`, which must therefore be set first. Its -1 for a stage off the main path
    // matches no newly unlocked stage.
    const auto waits = [&](const Json& stage) { return waitsToBePlayed(stage, way.next); };
    way.open = firstId(after, waits);
    // Stages ahead come first; earlier ones left without a star are offered only when none ahead
    // waits.
    if (way.open == 0) way.open = firstId(before, waits);
    return way;
}

Json categoryTotals(const Json& stages) {
    // Starts as completed, and a single stage without a star clears it; a chapter without stages
    // stays completed.
    Json totals{{"stars", 0}, {"completed", true}, {"clovers", 0}};
    for (const Json& stage : stages.elements()) {
        const Json& me = stage["me"];
        addTo(totals, "stars", me["stars"].asInt());
        if (me["stars"].asInt() <= 0) totals.SetMember("completed", false);
        if (exerciseTypeOf(stage) == ExerciseType::Hidden) addTo(totals, "clovers", me["clovers"].asInt());
    }
    return totals;
}

}  // namespace qm
