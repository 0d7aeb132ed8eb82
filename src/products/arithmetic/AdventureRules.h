#pragma once

#include <string>

#include "base/Json.h"

/// The rules of the adventure's screens that need no node. `adventure` is the cached entry "ks_stages-PRODUCT".
namespace qm::adventure {

/// What a stage's card shows.
struct CardState {
    explicit CardState(const Json& stage);

    bool isComplete() const { return chips >= allChips; }
    bool isClaimable() const { return open && chips < earnedChips; }
    /// Whether the card has a claim button, enabled or not.
    bool offersChips() const { return isClaimable() || (open && !isComplete()); }
    std::string notice() const;
    float percent() const;

    bool open;
    /// Passed, but no more than the stage asks for.
    int rounds;
    int allRounds;
    /// Claimed, earned by rounds, and to be had in all.
    int chips;
    int earnedChips;
    int allChips;
};

/// The position of the last open stage, or -1.
int lastOpenIndex(const Json& stages);

/// The slide set that the story has reached, or null while it waits for a gadget.
const Json& dueSlideSet(const Json& adventure, const Json& slideSets);

bool hasReachedDailyLimit(const Json& adventure);

/// The sound of a right answer, which rises with the run of them.
std::string comboSound(int run);

/// In per cent: how much of a round was played, and how much of that was right.
struct RoundRates {
    int dones;
    int corrects;
};
RoundRates ratesOf(const Json& round);

}  // namespace qm::adventure
