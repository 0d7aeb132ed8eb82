/*
 * Checks the arithmetic behind the adventure's cards and rounds on JSON as a server might send it.
 * Each test walks a table of inputs beside the results expected, with no scene or window.
 */
#include <gtest/gtest.h>

#include "products/arithmetic/AdventureRules.h"

namespace qm::adventure {
namespace {

TEST(AdventureRules, ACardOffersChipsUntilAllAreClaimed) {
    // Each card has 2 rounds and 3 chips, so one round is 50 percent and five are capped at 100.
    // Chips can be claimed while more are pending than claimed, in an opened card. Having all 3
    // counts as claimed even where nothing says that the card was opened.
    const struct {
        const char* me;
        const char* notice;
        bool offers, claimable;
        float percent;
    } cases[] = {
        {R"({"pending_chips": 1})", "未解锁", false, false, 0},
        {R"({"opened": 1, "rounds": 1, "pending_chips": 1})", "", true, true, 50},
        {R"({"opened": 1, "rounds": 1, "pending_chips": 1, "chips": 1})", "", true, false, 50},
        {R"({"opened": 1, "rounds": 5, "pending_chips": 3, "chips": 3})", "已领取", false, false, 100},
        {R"({"chips": 3})", "已领取", false, false, 0},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.me);
        const CardState card({{"rounds", 2}, {"chips", 3}, {"me", Json::parse(expected.me)}});
        EXPECT_EQ(card.notice(), expected.notice);
        EXPECT_EQ(card.offersChips(), expected.offers);
        EXPECT_EQ(card.isClaimable(), expected.claimable);
        EXPECT_EQ(card.percent(), expected.percent);
    }
}

TEST(AdventureRules, ARoundCountsTheQuestionOnScreenOnlyOnceItIsOver) {
    // Question 4 gives 4 of 10 done when completed, else 3 of 10, and 3 correct are 75 or 100
    // percent of those. With none done the rate is 0, not a division by zero.
    const struct {
        int currentNo, completed, corrects;
        RoundRates rates;
    } cases[] = {{10, 1, 10, {100, 100}}, {4, 1, 3, {40, 75}}, {4, 0, 3, {30, 100}}, {1, 0, 0, {0, 0}}};
    for (const auto& [currentNo, completed, corrects, expected] : cases) {
        const RoundRates rates =
            ratesOf({{"total_no", 10}, {"current_no", currentNo}, {"completed", completed}, {"corrects", corrects}});
        EXPECT_EQ(rates.dones, expected.dones);
        EXPECT_EQ(rates.corrects, expected.corrects);
    }
}

}  // namespace
}  // namespace qm::adventure
