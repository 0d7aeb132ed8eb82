/*
 * Works out what the adventure's screens show from the cached JSON alone, without changing it.
 */
#include "products/arithmetic/AdventureRules.h"

#include <algorithm>

#include "base/Text.h"

namespace qm::adventure {

namespace {

constexpr int kTriggeredByGadget = 1;

}  // namespace

// `rounds` is capped, so 12 passed of 10 shows as 10 and the percentage stops at 100.
// `pending_chips` is a running total to compare with the claimed chips: 2 claimed of 5 earned
// leaves something to claim.
CardState::CardState(const Json& stage)
    : open(stage["me"]["opened"].asInt() > 0),
      rounds(std::min(stage["me"]["rounds"].asInt(), stage["rounds"].asInt())),
      allRounds(stage["rounds"].asInt()),
      chips(stage["me"]["chips"].asInt()),
      earnedChips(stage["me"]["pending_chips"].asInt()),
      allChips(stage["chips"].asInt()) {}

std::string CardState::notice() const {
    if (isComplete()) return "已领取";
    return open ? "" : "未解锁";
}

float CardState::percent() const {
    // A stage that asks for no rounds counts as full.
    return allRounds > 0 ? 100.f * rounds / allRounds : 100;
}

int lastOpenIndex(const Json& stages) {
    int index = static_cast<int>(stages.elements().size()) - 1;
    while (index >= 0 && !CardState(stages[index]).open) --index;
    return index;
}

const Json& dueSlideSet(const Json& adventure, const Json& slideSets) {
    for (const Json& set : slideSets.elements()) {
        if (set["no"].asInt() != adventure["scenario_current_no"].asInt()) continue;
        const Json& gadget = adventure["gadgets"][set["trigger_gadget_id"].view()];
        // A set triggered by a gadget is due once the pupil owns that gadget; other sets are due
        // as soon as their number is reached.
        if (set["trigger_type"].asInt() != kTriggeredByGadget || gadget["owns"].asInt() > 0) return set;
    }
    return Json::null();
}

bool hasReachedDailyLimit(const Json& adventure) {
    // A limit of 0 means no limit.
    const int limit = adventure["max_rounds_day"].asInt();
    return limit > 0 && adventure["rounds_day"].asInt() >= limit;
}

std::string comboSound(int run) {
    // Runs up to 3 give sound 01, a run of 10 gives 08, and longer runs stay there.
    return format("combo_%02d.mp3", std::clamp(run - 2, 1, 8));
}

RoundRates ratesOf(const Json& round) {
    const auto rate = [](int part, int whole) { return whole > 0 ? part * 100 / whole : part; };
    // The current question counts as played only once the round is completed. At question 6 of 10
    // that makes 5 played, or 50 per cent; with 4 of them right, the second rate is 80.
    const int dones = round["current_no"].asInt() - (round["completed"].asInt() > 0 ? 0 : 1);
    return {rate(dones, round["total_no"].asInt()), rate(round["corrects"].asInt(), dones)};
}

}  // namespace qm::adventure
