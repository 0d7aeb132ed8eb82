/*
 * Exercises the scene graph, the scheduler, actions and stored settings through the running
 * engine. Most tests put nodes on the stage, let time pass with advance() and then look at
 * positions, counters or the order of callbacks. The engine's singletons are shared state, and
 * nodes have to be on the stage for their schedules and actions to run. Advancing by 0 still runs
 * one frame, a sixtieth of a second, which the tests use to count frames.
 */
#include <filesystem>

#include "engine/actions/Actions.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"
#include "engine/io/UserDefaults.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "tests/support/Measuring.h"
#include "tests/support/Sandbox.h"

namespace qm::test {
namespace {

void expectAt(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01);
    EXPECT_NEAR(actual.y, expected.y, 0.01);
}

using SceneGraph = Sandbox;

TEST_F(SceneGraph, TurnsClockwiseAboutTheAnchorAndMirrors) {
    auto* node = put(Node::create({100, 40})).at(500, 500).anchored(anchor::kLeft).rotated(90).in(stage());
    // The anchor is the middle of the left edge, local 0, 20. The point 100 to its right swings
    // clockwise to 100 below it, as y points up.
    expectAt(node->toWorld({100, 20}), {500, 400});

    node->setRotation(0);
    node->setScaleX(-1);
    EXPECT_TRUE(node->containsWorldPoint({450, 500}));
    EXPECT_FALSE(node->containsWorldPoint({550, 500}));
    // A scale of zero cannot be inverted to find the local point, so even the node's own position
    // must count as outside.
    node->setScale(0);
    EXPECT_FALSE(node->containsWorldPoint({500, 500}));
}

TEST_F(SceneGraph, ALayerIsPlacedByItsCornerAndScalesAboutItsCentre) {
    auto* layer = put(Layer::create()).at(10, 0).scaled(0.5f).in(stage());
    // In a 1920 by 1080 window the centre lands at 970, 540. Scaling about the corner would put it
    // at 490, 270.
    expectAt(layer->toWorld(layer->center()), windowSize().center() + Vec2{10, 0});
}

TEST_F(SceneGraph, PointersPassThroughTheLetterbox) {
    Stage::getInstance()->setDesignSize({1920, 1080});
    Stage::getInstance()->setFrameSize({1200, 540});
    // At half size the picture is 960 wide in a frame of 1200, so it begins after a bar of 120.
    // Frame y runs down and world y up, which makes the top left corner 0, 1080.
    expectAt(Stage::getInstance()->frameToWorld({120, 0}), {0, 1080});
}

TEST_F(SceneGraph, OpacityCascadesOnlyWhenAsked) {
    auto* parent = put(Node::create()).opacity(51).in(stage());
    auto* child = put(Node::create()).in(parent);
    EXPECT_EQ(child->displayedOpacity(), 255);
    parent->setCascadeOpacity(true);
    EXPECT_EQ(child->displayedOpacity(), 51);
}

TEST_F(SceneGraph, ActivityWaitsForTheStageAndEndsWithRemoval) {
    const auto node = Node::create();
    int ticks = 0;
    node->schedule("tick", 0.5f, [&] { ++ticks; });
    node->runAction(moveBy(2, {200, 0}));
    advance(1);
    EXPECT_EQ(ticks, 0);

    // Time spent off the stage is not made up for: the first second on it gives ticks at 0.5 and 1
    // and half of the move. Removal then drops both, so adding the node again resumes neither.
    stage()->addChild(node);
    advance(1);
    node->removeFromParent();
    stage()->addChild(node);
    advance(1);
    EXPECT_EQ(ticks, 2);
    expectAt(node->position(), {100, 0});
}

TEST_F(SceneGraph, ANodeOutlivesTheCallThatRemovesIt) {
    auto* node = put(Node::create()).named("doomed").in(stage());
    std::string nameAfterRemoval;
    // The stage gives up the node in the first part of the sequence, and the second part still
    // reads its name. The running sequence must therefore go on, and the node stay alive, until
    // the step is over.
    node->runAction(sequence(removeSelf(), call([&] { nameAfterRemoval = node->name(); })));
    advance(0.1f);
    EXPECT_EQ(nameAfterRemoval, "doomed");
    EXPECT_TRUE(stage()->children().empty());
}

// The children leave in their order, and what their callbacks do to the family meanwhile holds: one added again stays,
// once, and one that another removes is removed once.
TEST_F(SceneGraph, RemovingAllChildrenLetsTheirCallbacksChangeTheFamily) {
    auto* parent = put(Node::create()).in(stage());
    std::map<std::string, Node*> children;
    std::string left;
    for (const char* name : {"a", "b", "c", "d"}) {
        Node* child = children[name] = put(Node::create()).named(name).in(parent);
        child->exitCallback = [&left, name] { left += name; };
    }
    // When b leaves, a is already gone and c is still waiting. So a comes back to a family that is
    // being emptied, and c leaves early, from inside b's callback, and must not leave again in its
    // turn.
    children["b"]->exitCallback = [&] {
        left += "b";
        parent->addChild(children["a"]);
        children["c"]->removeFromParent();
    };
    parent->removeAllChildren();
    EXPECT_EQ(left, "abcd");
    ASSERT_EQ(parent->children().size(), 1u);
    EXPECT_EQ(parent->children().front().get(), children["a"]);
    EXPECT_TRUE(children["a"]->isOnStage());
    for (const char* name : {"b", "c", "d"}) EXPECT_EQ(children[name]->parent(), nullptr) << name;
    // This child is still on the stage when the test ends, and its callback refers to a local
    // string that is gone by the time the stage is cleared.
    children["a"]->exitCallback = nullptr;
}

// Taking the first child out of a long list shifted and searched it all, once for each child.
TEST_F(SceneGraph, RemovingAllChildrenCostsTheirNumber) {
    const auto removing = [&](int count) {
        double least = 1e9;
        for (int i = 0; i < 3; ++i) {
            auto* parent = put(Node::create()).in(stage());
            for (int child = 0; child < count; ++child) parent->addChild(Node::create());
            // Children can be removed only once, so each measurement runs a single time and the
            // loop builds a new family for the next. The least of the three is the one least
            // disturbed by other work.
            least = std::min(least, leastProcessorTime([&] { parent->removeAllChildren(); }, 1));
            parent->removeFromParent();
            advance(0);
        }
        return least;
    };
    // Enough of them for the fewer to take a measurable while: sixteen times as many cost 256 times as much when the
    // cost is quadratic, and about sixteen times, with room for a busy machine's page faults, when it is linear.
    const double few = removing(4'000);
    const double many = removing(64'000);
    // The limit of 64 lies a factor of four above linear growth and a factor of four below
    // quadratic.
    EXPECT_TRUE(grewLessThan(64, few, many));
}

using Schedules = Sandbox;

TEST_F(Schedules, HonourDelayIntervalAndCount) {
    std::vector<long> frames;
    long frame = 0;
    Scheduler::getInstance()->schedule(this, "a", {.interval = 1, .times = 3, .delay = 0},
                                       [&] { frames.push_back(frame); });
    for (frame = 1; frame < 300; ++frame) advance(0);
    // The interval counts from the moment of scheduling and not from the first call, hence 60 and
    // not 61. The loop runs on past frame 180, where a fourth call would show.
    EXPECT_EQ(frames, (std::vector<long>{1, 60, 120}));
}

TEST_F(Schedules, OneKeyIsOneScheduleAndMayRenewItself) {
    int calls = 0;
    const std::function<void()> renew = [&] {
        // The function schedules itself under the key that is just firing. The new schedule must
        // survive the end of the old one and wait for a later frame, so one frame gives one call.
        if (++calls < 3) stage()->scheduleOnce("again", 0, renew);
    };
    stage()->scheduleOnce("again", 0, renew);
    stage()->scheduleOnce("again", 0, renew);
    advance(0);
    EXPECT_EQ(calls, 1);
    advance(1);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(stage()->isScheduled("again"));
}

using Actions = Sandbox;

TEST_F(Actions, ConcurrentMovesAddUp) {
    auto* node = put(Node::create()).running(moveBy(1, {100, 0})).running(jumpBy(0.5f, {0, 30}, 80)).in(stage());
    advance(1);
    // The jump's height of 80 is back to zero when it lands, leaving only its offset of 30. If
    // either action set the position outright, it would wipe out the other's share.
    expectAt(node->position(), {100, 30});
    EXPECT_FALSE(node->hasActions());
}

TEST_F(Actions, ALongFrameSkipsNoPart) {
    int calls = 0;
    stage()->runAction(repeat(sequence(delay(0.1f), call([&] { ++calls; })), 4));
    // One step of 5 seconds covers all four rounds of 0.1, so the time left over from each part
    // has to be passed on to the next.
    Stage::getInstance()->step(5);
    EXPECT_EQ(calls, 4);
}

TEST_F(Actions, ThereAndBackForeverDoesNotDrift) {
    auto* node = put(Node::create()).in(stage());
    node->runAction(
        sequence(delay(0.1f), forever(thereAndBack(parallel(scaleBy(0.13f, 1.5f), moveBy(0.13f, {0, 9}))))));
    float largest = 0;
    float smallest = 2;
    // These 100 seconds hold about 384 round trips of 0.26 seconds. Each leg lasts 7.8 frames, so
    // most turns fall between frames, and an error made at each turn would add up and push the
    // scale beyond 1 or 1.5.
    for (int frame = 0; frame < 6000; ++frame) {
        advance(0);
        largest = std::max(largest, node->scaleX());
        smallest = std::min(smallest, node->scaleX());
    }
    EXPECT_NEAR(largest, 1.5, 0.02);
    EXPECT_NEAR(smallest, 1, 0.001);
}

TEST_F(Actions, EveryEasingIsContinuousAndEndsExactly) {
    // BounceInOut has to stay the last enumerator; a curve added after it would not be tested.
    for (int index = 0; index <= static_cast<int>(Ease::BounceInOut); ++index) {
        const auto curve = static_cast<Ease>(index);
        for (int i = 0; i < 1000; ++i)
            ASSERT_NEAR(eased(curve, i / 1000.f), eased(curve, (i + 1) / 1000.f), 0.04) << index;
        auto* node = put(Node::create()).running(ease(curve, scaleTo(0.31f, 3))).in(stage());
        advance(0.4f);
        // The duration of 0.31 is no whole number of frames, yet the comparison is exact: the last
        // update must land on the target itself.
        EXPECT_EQ(node->scaleX(), 3) << index;
    }
}

using Storage = Sandbox;

TEST_F(Storage, UserDefaultsSurviveARestartInAnOwnerOnlyFile) {
    // Quotes, a line break and a backslash in the value, and a space in the key, would break a
    // text file written without escaping. The number below needs more than 32 bits.
    UserDefaults::getInstance()->setString("odd key", "two \"lines\"\n\\");
    UserDefaults::getInstance()->setInt("big", 5'000'000'000);
    // Restarting the engine makes the values come back from the file and not from memory. The
    // instance is fetched again after it, as the old one may be gone.
    shutDown();
    prepareEngine();
    EXPECT_EQ(UserDefaults::getInstance()->getString("odd key"), "two \"lines\"\n\\");
    EXPECT_EQ(UserDefaults::getInstance()->getInt64("big"), 5'000'000'000);
    EXPECT_TRUE(UserDefaults::getInstance()->getBool("unset", true));

    using std::filesystem::perms;
    // The comparison is for equality, so any right for the group or others fails it.
    EXPECT_EQ(std::filesystem::status(dataPath("user_defaults.txt")).permissions(),
              perms::owner_read | perms::owner_write);
}

TEST_F(Storage, TheFirstSearchPathWins) {
    files::writeAtomically(dataPath("a/style.json"), "a");
    files::writeAtomically(dataPath("b/style.json"), "b");
    auto* utils = FileUtils::getInstance();
    utils->addSearchPath(dataPath("a"));
    // The flag puts this path ahead of those already there; without it, the copy in a would be
    // found first.
    utils->addSearchPath(dataPath("b"), true);
    EXPECT_EQ(utils->read("style.json"), "b");
    utils->removeSearchPath(dataPath("b"));
    EXPECT_EQ(utils->read("style.json"), "a");
    // An empty name joined to a search path gives the folder itself, which does exist but is not a
    // file to be read.
    EXPECT_FALSE(utils->exists(""));
}

}  // namespace
}  // namespace qm::test
