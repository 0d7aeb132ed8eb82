/*
 * Draws a touch target at random, weighted by novelty and by the promise of the screen it once led
 * to. choose keeps a pointer to the memory it used, and arriveAt writes the next screen into it.
 * Of several choices in a row, each counts as a touch but only the last learns where it led.
 */
#include "tests/journeys/monkey/Curiosity.h"

#include <numeric>

namespace qm::test {

const TouchTarget& Curiosity::choose(const std::string& screen, const std::vector<TouchTarget>& targets, Dice& dice) {
    auto& memories = memories_[screen];
    std::vector<float> appeals;
    for (const auto& target : targets) {
        const auto alike = std::ranges::count(targets, target.kind, &TouchTarget::kind);
        // Targets of one kind share its appeal: three rows worth 0.9 weigh 0.3 each.
        appeals.push_back(appealOf(memories[target.kind], touchesAnywhere_[target.kind]) / static_cast<float>(alike));
    }
    promise_[screen] = std::ranges::max(appeals);

    std::partial_sum(appeals.begin(), appeals.end(), appeals.begin());
    // The search leaves out the last sum, so the index is valid even for a draw that rounding puts
    // past it.
    const auto drawn = std::lower_bound(appeals.begin(), appeals.end() - 1, dice.between(0, appeals.back()));
    const TouchTarget& target = targets[drawn - appeals.begin()];
    lastScreen_ = screen;
    // Map nodes stay put while others are added, so the pointer holds until arriveAt.
    lastChoice_ = &memories[target.kind];
    ++lastChoice_->touches;
    ++touchesAnywhere_[target.kind];
    return target;
}

void Curiosity::arriveAt(const std::string& screen) {
    if (lastChoice_ && screen != lastScreen_) lastChoice_->leadsTo = screen;
    lastChoice_ = nullptr;
}

float Curiosity::appealOf(const Memory& memory, int touchesAnywhere) const {
    constexpr float kShareOfPromise = 0.4f;
    const auto beyond = promise_.find(memory.leadsTo);
    // A kind touched once, here and nowhere else, has 1/2/2 = 0.25, an untouched one 1.
    const float novelty = 1 / (1.f + memory.touches) / (1.f + touchesAnywhere);
    return novelty +
           (beyond == promise_.end() ? 0 : kShareOfPromise * beyond->second / std::sqrt(1.f + touchesAnywhere));
}

}  // namespace qm::test
