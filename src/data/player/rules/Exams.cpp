/*
 * Picks the questions of one play, either as a ready-made exam or drawn at random from patterns.
 * takeExam spreads plays over the exams through a use count that it writes back to the entry, so
 * the caller has to keep the changed entry for the rotation to work. drawFromPool leaves its
 * source untouched and collects through a Hand, which refuses duplicates and sorts at the end.
 */
#include "data/player/rules/Exams.h"

#include <algorithm>
#include <set>
#include <vector>

#include "base/JsonTools.h"
#include "engine/core/Random.h"

namespace qm {

namespace {

Json* chooseExam(Json& entry) {
    Json* exams = entry.find("exams");
    if (!exams || exams->elements().empty()) return nullptr;

    const auto uses = [](const Json& exam) { return exam["usetimes"].asInt(); };
    // The check above guarantees an element to dereference. With use counts 2, 1, 1 the fewest is
    // 1, and chance decides between the last two exams; with an unplayed exam, the first such one
    // is taken.
    const int fewest = uses(*std::ranges::min_element(exams->elements(), {}, uses));
    std::vector<Json*> candidates;
    for (Json& exam : exams->elements()) {
        if (uses(exam) == fewest) candidates.push_back(&exam);
    }
    return candidates[fewest < 1 ? 0 : Random::integer(0, static_cast<int>(candidates.size()) - 1)];
}

const Json& anyElementOf(const Json& list) {
    return list[Random::integer(0, list.size() - 1)];
}

// The questions drawn from a pool so far.
class Hand {
public:
    // Draws one question of the pattern. False when it has none, or the one drawn is in the hand already.
    bool draw(const Json& pattern, int rank) {
        Json question = anyElementOf(pattern["questions"]);
        // The insertion tests for a duplicate and records the id in one step. Ids are compared
        // across patterns, so a question listed in two of them is drawn once.
        if (!question.isObject() || !ids_.insert(question["id"].asInt()).second) return false;
        // Difficulty 5 at rank 2 gives 2005, so difficulties below 1000 never mix the ranks. The
        // sum is made in double and clamped, as a large rank would overflow an int.
        question.SetMember("order_no", clampToInt(question["difficulty"].asInt() + 1000.0 * rank));
        question.SetMember("pattern_id", pattern["id"].asInt());
        question.SetMember("pattern_name", pattern["name"].asString());
        questions_.PushBack(std::move(question));
        return true;
    }

    int size() const { return questions_.size(); }

    // Gives the questions away, so it can only be called on a hand that is being given up.
    Json inOrder() && {
        std::ranges::stable_sort(questions_.elements(), {},
                                 [](const Json& question) { return question["order_no"].asInt(); });
        return std::move(questions_);
    }

private:
    Json questions_ = Json::array();
    std::set<int> ids_;
};

// Draws can hit duplicates again and again, so both limits are needed to end the search when few
// new questions remain.
constexpr int kDrawsPerPattern = 30;
constexpr int kDrawsPerTurn = 29;

}  // namespace

Json takeExam(Json& entry) {
    Json questions = Json::array();
    Json* exam = chooseExam(entry);
    if (!exam) return questions;

    for (const Json& id : (*exam)["questions"].elements()) {
        const Json& question = entry["questions"][std::to_string(id.asInt())];
        if (!question.isObject()) continue;
        // Numbered by what was taken so far, which leaves no gap where a question is skipped.
        const int number = questions.size() + 1;
        questions.PushBack(question).SetMember("exercise_index", number);
    }
    addTo(*exam, "usetimes", 1);
    return questions;
}

Json drawFromPool(const Json& pool, int wanted) {
    const auto patterns = pool.elements();
    Hand hand;
    int available = 0;
    int position = 0;
    for (const Json& pattern : patterns) {
        ++position;
        available += pattern["questions"].size();
        // Ten wanted from three patterns makes 3 each, with 1 left over. Inside the loop the pool
        // cannot be empty, so the division is never by zero.
        const int share = wanted / pool.size();
        for (int draws = 0, taken = 0; draws < kDrawsPerPattern && taken < share; ++draws) {
            if (hand.draw(pattern, position)) ++taken;
        }
    }

    // What the even shares left over comes from any pattern.
    wanted = std::clamp(wanted, 0, available);
    // One missing question gets two turns of up to 29 draws each. The result may still fall short
    // when luck runs out. An empty pool has `wanted` clamped to 0, so nothing is drawn from an
    // empty list.
    for (int turns = 2 * (wanted - hand.size()); turns > 0 && hand.size() < wanted; --turns) {
        for (int draws = 0; draws < kDrawsPerTurn; ++draws) {
            const Json& pattern = anyElementOf(pool);
            if (hand.draw(pattern, pattern["id"].asInt())) break;
        }
    }
    return std::move(hand).inOrder();
}

}  // namespace qm
