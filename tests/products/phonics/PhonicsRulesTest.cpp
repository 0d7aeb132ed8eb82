/*
 * Checks the rules of the phonics games without a scene: how strokes become marks and are traced,
 * how speech results are parsed and scored, and how brick roads, cameras and jumps are computed.
 * The inputs are small enough to follow by hand. The tracer keeps its progress between calls, so
 * the order of the moves in its tests matters.
 */
#include <gtest/gtest.h>

#include "products/phonics/games/BrickRoad.h"
#include "products/phonics/read/SpeechScore.h"
#include "products/phonics/write/Stroke.h"
#include "products/phonics/write/StrokeTracer.h"

namespace qm {
namespace {

TEST(Stroke, TracesAreCheckedAtTheFirstPointAndAtTheArrows) {
    const auto marks = marksOfStroke(Json::parse(R"({"traces":[{"x":0,"y":0},{"x":0,"y":1},{"x":0.5,"y":0.5}]})"));
    std::vector<std::pair<Vec2, float>> checkpoints;
    for (const auto& mark : marks) {
        if (mark.isCheckpoint) checkpoints.emplace_back(mark.position, mark.rotation);
    }
    // Points are scaled by 830 and y is turned upwards, so y = 0 becomes 830. Three points and an
    // arrow halfway along each of the two legs make five marks. Angles grow clockwise: down is 90,
    // up to the right is -45.
    const decltype(checkpoints) expected{{{0, 830}, 0}, {{0, 415}, 90}, {{207.5, 207.5}, -45}};
    EXPECT_EQ(marks.size(), 5);
    EXPECT_EQ(checkpoints, expected);
}

TEST(Stroke, APathsArrowPointsFromThePointBeforeToThePointAfter) {
    const auto marks = marksOfStroke(
        Json::parse(R"({"path":[{"x":1,"y":0},{"x":0.5,"y":0.3,"type":2},{"x":0,"y":0},{"x":0,"y":1,"type":2}]})"));
    ASSERT_EQ(marks.size(), 4);
    // From (1, 0) to (0, 0) is straight left. The arrow's own height of 0.3 does not tilt it.
    EXPECT_EQ(marks[1].rotation, -180);
    // No point follows the last arrow, so it stays unturned.
    EXPECT_EQ(marks[3].rotation, 0);
}

TEST(StrokeTracer, ThePenFollowsTheProjectionForwardsOnly) {
    StrokeTracer tracer({{0, 0}, {0, 400}, {0, 400}, {400, 0}});
    EXPECT_FALSE(tracer.moveTo({101, 0}));
    EXPECT_FALSE(tracer.moveTo({400, 0})) << "the last checkpoint comes last";
    // The reach is 100 on each axis, not a radius: this point is 141 away and counts, while 101
    // along one axis does not.
    EXPECT_EQ(tracer.moveTo({100, -100})->reached, 0);

    // The pen stays on the leg however far the finger strays sideways. A projection behind the pen
    // moves nothing, and one past the end stops at the checkpoint.
    EXPECT_EQ(tracer.moveTo({250, 200})->to, Vec2(0, 200));
    EXPECT_FALSE(tracer.moveTo({0, 100}));
    EXPECT_EQ(tracer.moveTo({0, 300})->from, Vec2(0, 200));
    EXPECT_EQ(tracer.moveTo({0, 900})->to, Vec2(0, 400));
    EXPECT_EQ(tracer.moveTo({0, 0})->reached, 2) << "a leg without length";
    // On the leg from (0, 400) to (400, 0) the nearest point to the origin is its middle.
    EXPECT_EQ(tracer.moveTo({0, 0})->to, Vec2(200, 200));
    EXPECT_FALSE(tracer.isComplete());
    tracer.moveTo({410, 0});
    EXPECT_TRUE(tracer.isComplete());
}

TEST(StrokeTracer, AFingerOnACheckpointsDotHasReachedIt) {
    const struct {
        Vec2 stop;
        // The finger's own distance to the checkpoint decides: 40 is near enough, 60 is not. The
        // last stop projects to within 10 of the end, yet the finger is 61 away.
        bool complete;
    } cases[] = {{{0, 370}, true}, {{25, 380}, true}, {{0, 440}, true}, {{0, 340}, false}, {{60, 390}, false}};
    for (const auto& [stop, complete] : cases) {
        StrokeTracer tracer({{0, 0}, {0, 400}});
        tracer.moveTo({0, 0});
        tracer.moveTo({0, 200});
        tracer.moveTo(stop);
        EXPECT_EQ(tracer.isComplete(), complete) << stop.x << ", " << stop.y;
    }
}

TEST(SpeechScore, FollowsTheCurveWithinItsRange) {
    const std::tuple<std::string, int, int> cases[]{{"5", 100, 100}, {"3.25", 80, 94}, {"2", 63, 89},
                                                    {"1.8", 59, 88}, {"0", 0, 80},     {"1e9", 100, 100},
                                                    {"-1", 0, 80},   {"nan", 0, 80},   {"good", 0, 80}};
    // Scores above 5 count as 5, and what is negative or no number counts as 0. A plain comparison
    // would let nan through, since it is false against every bound. Sounds never score below 80.
    for (const auto& [total, word, sound] : cases) {
        const float score = parseResult("<read_word total_score='" + total + "'/>")->totalScore;
        EXPECT_EQ(scoreOfReading(score, false), word) << total;
        EXPECT_EQ(scoreOfReading(score, true), sound) << total;
    }
}

TEST(SpeechScore, TheLastScoreElementInAKnownContainerCounts) {
    const auto result = parseResult(R"(<?xml version="1.0"?><xml_result><read_word lan="en" total_score="5"><rec_paper>
        <read_word total_score="1" content="a&amp;b"/><read_word total_score="2" except_info="7"><read_word total_score="3"/></read_word>
        </rec_paper></read_word><other><read_word total_score="4"/></other></xml_result>)");
    // The score of 2 replaces 5 and 1. The 3 lies directly in another score element and the 4 in
    // an unknown container, so neither counts.
    EXPECT_EQ(result->totalScore, 2);
    EXPECT_EQ(result->exceptInfo, 7);
    // The last element that counts has no content, so that of the one before it remains.
    EXPECT_EQ(result->content, "a&b");
    EXPECT_EQ(parseResult("<xml_result/>")->totalScore, 0);

    std::string deep;
    // Unclosed and 100,000 levels deep, it has to be refused without exhausting the stack, as a
    // call for each level might.
    for (int i = 0; i < 100000; ++i) deep += "<rec_paper>";
    for (const std::string& broken : {std::string(), std::string("<xml_result><a></xml_result>"), deep})
        EXPECT_FALSE(parseResult(broken));
}

TEST(BrickRoad, AFilledGapOpensTheRoadUpToTheNextGapOrTheGoal) {
    const BrickRoad road(Json::parse("[1, 1003, 10000, 11001, 0, 0, 1, 10005, 1]"));
    EXPECT_EQ(road.start(), 1);
    EXPECT_EQ(road.tiles()[0].position, Vec2(150, 0));
    EXPECT_EQ(road.tiles()[1].position, Vec2(430, -225));
    // The gaps are at 2, 4 and 5. Filling 4 opens only 4 itself, since 5 is the next gap, while
    // filling 5 opens the road to the goal at 7.
    for (const auto& [from, gap, end] : {std::tuple{1, 2, 3}, {3, 4, 4}, {4, 5, 7}}) {
        EXPECT_EQ(road.crossingAfter(from)->gap, gap);
        EXPECT_EQ(road.crossingAfter(from)->end, end);
    }
    EXPECT_FALSE(road.crossingAfter(7));
    EXPECT_FALSE(BrickRoad().crossingAfter(0));
}

TEST(BrickRoad, TheCameraStaysOnTheMap) {
    const BrickRoad wide(Json::parse("[3,1,1,1,1,1,1,1,5]"));
    EXPECT_EQ(wide.cameraFor(150, 1920), 0);
    // The camera centres its target, 1000 - 960 = 40, and stops at the map's ends. Nine tiles 280
    // apart end at 2390, with a margin of 150: 2540 - 1920 = 620. A map narrower than the view
    // stays at 0.
    EXPECT_EQ(wide.cameraFor(1000, 1920), 40);
    EXPECT_EQ(wide.cameraFor(2390, 1920), 620);
    EXPECT_EQ(BrickRoad(Json::parse("[3,1,1,1,5]")).cameraFor(1270, 1920), 0);
}

TEST(JumpArc, EveryJumpArrivesInTimeAndADeepDropHasNoRise) {
    const std::tuple<float, float, float> cases[]{{0, 100, 0.3f},  {-50, 50, 0.4f}, {125, 150, 0.3f},
                                                  {-150, 0, 0.6f}, {-225, 0, 0.6f}, {-300, 0, 0.6f}};
    // Climbing 125 means rising 150 and falling 25. From a drop of 150 on there is no rise, and
    // the fall takes the whole 0.6 s.
    for (const auto& [climb, rise, fallSeconds] : cases) {
        const JumpArc arc = JumpArc::over(climb);
        EXPECT_FLOAT_EQ(arc.rise, rise) << climb;
        EXPECT_FLOAT_EQ(arc.rise - arc.fall, climb);
        EXPECT_FLOAT_EQ(arc.fallSeconds, fallSeconds) << climb;
        EXPECT_FLOAT_EQ(arc.riseSeconds + arc.fallSeconds, 0.6f);
    }
}

}  // namespace
}  // namespace qm
