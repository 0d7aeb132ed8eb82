/*
 * Checks the rules behind the stage map and its dialogs as plain functions from JSON or numbers:
 * where stages, trails and section bands lie, which stage comes next, what a replay pays, and how
 * goals, ways to unlock and pack sizes are put. No service or scene is set up.
 */
#include <gtest/gtest.h>

#include <climits>

#include "exercise/stage/ResultTaskRow.h"
#include "navigation/stages/chapters/PackageControls.h"
#include "navigation/stages/dialogs/StagePanel.h"
#include "navigation/stages/dialogs/UnlockPanel.h"
#include "navigation/stages/map/StagePathTable.h"

namespace qm {
namespace {

using namespace StagePathTable;

Json stageAt(int no, const char* section = "", int branch = 0) {
    return {{"no", no}, {"section", section}, {"branch", branch}};
}

TEST(StagePath, RepeatsEveryTwelveStages) {
    // Stage 13 is stage 1, at (274, 98), moved by one period of 3840. The trail into 12 ends and
    // the one into 13 begins 36 apart, so the path runs on across the seam.
    EXPECT_EQ(centerOf(stageAt(13)), (Vec2{3840 + 274, 98}));
    EXPECT_EQ(centerOf(stageAt(15, "", 1)), (Vec2{3840 + 1160, -331}));
    EXPECT_EQ(trailTo(stageAt(12)).back(), (Vec2{3819, 132}));
    EXPECT_EQ(trailTo(stageAt(13)).front(), (Vec2{3855, 142}));
}

TEST(StagePath, OnlyTheFirstMainStageHasNoTrail) {
    EXPECT_TRUE(trailTo(stageAt(1)).empty());
    EXPECT_EQ(trailTo(stageAt(1, "", 1)).size(), 11);
    EXPECT_EQ(trailTo(stageAt(2)).size(), 16);
}

TEST(StagePath, ImpossiblePlacesStayOnTheMap) {
    for (const int no : {0, -5, INT_MIN}) EXPECT_EQ(centerOf(stageAt(no)), centerOf(stageAt(1))) << no;
    // A huge number is capped: without that, INT_MAX / 12 periods of 3840 would lie near 6.9e11.
    EXPECT_LT(centerOf(stageAt(INT_MAX)).x, 1e6);
}

TEST(StagePath, BandsMeetHalfWayAndSkipUnlabelledStages) {
    const auto bands =
        bandsOf(Json::array({stageAt(1, "A"), stageAt(2), stageAt(3, "A"), stageAt(4, "B"), stageAt(5)}));
    // Stage 2 has no section, yet A runs across it to stage 3. A and B stop 4 short of 1069 on
    // either side, and B does not reach out to the unlabelled stage 5.
    ASSERT_EQ(bands.size(), 2);
    EXPECT_EQ(bands[0].left, 174);
    EXPECT_EQ(bands[0].right, 1065);
    EXPECT_EQ(bands[1].left, 1073);
    EXPECT_EQ(bands[1].right, 1327);
    EXPECT_TRUE(bandsOf(Json::array({stageAt(1)})).empty());
}

TEST(StagePath, BandsGiveWayToAStageThatReachesDownToThem) {
    // The third branch stage (1160, -331) stands between the sections, under the first one's end and the next one's
    // start.
    const Json stages =
        Json::array({stageAt(1, "A"), stageAt(3, "A"), stageAt(3, "", 1), stageAt(4, "B"), stageAt(5, "B")});
    const auto clear = bandsOf(stages, -300);
    ASSERT_EQ(clear.size(), 2);
    // At -300 the branch stage needs 128 on either side, so the bands leave 1032 to 1288 free. At
    // -400 it is out of reach, and the edges are those of the test above.
    EXPECT_LE(clear[0].right, 1160 - 128);
    EXPECT_GE(clear[1].left, 1160 + 128);
    EXPECT_EQ(clear[1].right, 1671);

    const auto unhindered = bandsOf(stages, -400);
    EXPECT_EQ(unhindered[0].right, 1065);
    EXPECT_EQ(unhindered[1].left, 1073);
}

TEST(StagePath, FirstUnplayedStageIsValidOpenAndWithoutStars) {
    Json stages = Json::parse(R"([{"id": 1, "valid": 1, "me": {"stars": 2}}, {"id": 2, "valid": 0},
                                  {"id": 3, "valid": 1, "me": {"locked": 1}}])");
    // Stage 1 has stars, 2 is not valid and 3 is locked, so none is left and 0 is given. Stage 4
    // counts although it has no "me".
    EXPECT_EQ(firstUnplayed(stages), 0);
    stages.PushBack({{"id", 4}, {"valid", 1}});
    EXPECT_EQ(firstUnplayed(stages), 4);
}

TEST(StageDialog, ReplaysOfferFewerCoins) {
    const Json factors = Json::array({1, 0.8, 0.5});
    // The rounds played choose the factor, and the last one serves beyond the list. Coins round
    // down, as 101 * 0.8 = 80.8 gives 80. Without factors the full 101 stay.
    const struct {
        int rounds;
        Json reduce;
        int coins;
    } cases[] = {{0, factors, 101}, {1, factors, 80}, {2, factors, 50},
                 {5, factors, 50},  {2, {}, 101},     {2, Json::array(), 101}};
    for (const auto& [rounds, reduce, coins] : cases) {
        const Json stage{{"me", {{"rounds", rounds}}},
                         {"award", {{"total", {{"coins", 101}}}, {"question", {{"reduce", reduce}}}}}};
        EXPECT_EQ(StagePanel::coinsOnOffer(stage), coins) << stage;
    }
}

TEST(StageDialog, GoalsTakeTheirNumbersFromTheRule) {
    EXPECT_EQ(describeTask(Json::parse(R"({"type": "dc", "rule": {"value": [120, 6]}})")), "120秒内答对6道题");
    EXPECT_EQ(describeTask(Json::parse(R"({"type": "dc", "rule": {"value": 7}})")), "0秒内答对0道题");
    EXPECT_EQ(describeTask({{"type", "new"}}), "");
}

TEST(UnlockDialog, MessageFollowsTheWaysOnOffer) {
    const struct {
        Json stage;
        int chances;
        const char* part;
    } cases[] = {
        {{{"type", 4}}, 2, "还有2次"},         {{{"type", 4}}, 0, "陷阱关卡"},
        {{{"type", 1}}, 0, "以下两种方式"},    {{{"unlock_mode", 6}}, 0, "以下两种方式"},
        {{{"unlock_mode", 4}}, 0, "以下方式"}, {{{"unlock_mode", 2}}, 0, "以下方式"},
    };
    for (const auto& [stage, chances, part] : cases)
        EXPECT_NE(UnlockPanel::messageFor(stage, chances).find(part), std::string::npos) << stage;
}

TEST(PackSize, CountsWholeKilobytesBeyondThirtyTwoBits) {
    // 5 << 30 is 5,368,709,120, above what 32 bits hold, and gives 5 * 1024.
    EXPECT_EQ(megabytesOf(1023), 0);
    EXPECT_EQ(megabytesOf(5LL << 30), 5120);
}

}  // namespace
}  // namespace qm
