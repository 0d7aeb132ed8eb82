/*
 * Runs the effects on simulated time and checks where they are partway and where they end. Most
 * tests put a node on the stage, advance the clock and compare with a value worked out from the
 * duration; the tolerances leave room for time moving in whole frames. The roll test also calls
 * update() by hand to pick exact points. Child counts show that effects which add sprites take
 * them away again.
 */
#include "base/Text.h"
#include "engine/actions/Actions.h"
#include "engine/render/ProgressTimer.h"
#include "engine/text/Label.h"
#include "tests/ui/WidgetTest.h"
#include "ui/effects/ACloud.h"
#include "ui/effects/AEnhance.h"
#include "ui/effects/AHeadStarExplodeIn.h"
#include "ui/effects/AProgTo.h"
#include "ui/effects/ARollTo.h"
#include "ui/effects/AStarFlash.h"
#include "ui/effects/AStarLight.h"
#include "ui/effects/AZoom.h"
#include "ui/effects/MoveAlongBy.h"
#include "ui/effects/RotateLight.h"
#include "ui/effects/SizeTo.h"
#include "ui/effects/ValueTo.h"

namespace qm::test {
namespace {

class EffectsTest : public WidgetTest {
protected:
    EffectsTest() { addFrame("star.png", 100, 40); }

    static void addFrames(const char* pattern, int count) {
        for (int i = 1; i <= count; ++i) addFrame(format(pattern, i), 10, 10);
    }
};

TEST_F(EffectsTest, NumbersRollOnAGridThatEndsOnTheTarget) {
    const auto label = Label::create("", "Arial", 40);
    const auto roll = ARollTo::create(1, 0, 95, "+", 10);
    roll->startWithTarget(label);
    // The grid is laid back from the target: 95, 85, down to 5. At 0.06 the value is 5.7, whose
    // whole part 5 is on the grid; at 0.07 it is 6.65, and 6 goes up to 15.
    for (const auto& [t, shown] : {std::pair{0.f, "+5"}, {0.06f, "+5"}, {0.07f, "+15"}, {0.17f, "+25"}, {1.f, "+95"}}) {
        roll->update(t);
        EXPECT_EQ(label->getString(), shown) << t;
    }

    std::vector<int> values;
    // The target is too large for a float, whose nearest value is 123456792, so the last number
    // must not have gone through one.
    stage()->runAction(ValueTo::create(0.5f, 0, 123'456'789, [&](int value) { values.push_back(value); }));
    // These run on the stage instead of a label or a bar, and with a grid of 0; they must do so
    // without harm.
    stage()->runAction(parallel(ARollTo::create(0.5f, 0, 9, "", 0), AProgTo::create(0.5f, 50)));
    advance(0.6f);
    EXPECT_TRUE(std::ranges::is_sorted(values));
    EXPECT_EQ(values.back(), 123'456'789);
}

TEST_F(EffectsTest, TweensStartFromWhereTheTargetIs) {
    auto* bar = put(ProgressTimer::createBar("star.png")).at(10, 20).in(stage());
    bar->setPercentage(20);
    // Halfway, the percentage is 20 + 60 / 2 = 50 and the width 100 + 200 / 2 = 200. The reversed
    // move goes down, from 20 to -20.
    bar->runAction(parallel(AProgTo::create(1, 80), SizeTo::create(1, {300, 80}), MoveXBy::create(1, 100),
                            MoveYBy::create(1, 40)->reverse()));
    advance(0.5f);
    EXPECT_NEAR(bar->getPercentage(), 50, 1.5f);
    EXPECT_NEAR(bar->width(), 200, 4);
    advance(0.6f);
    EXPECT_EQ(bar->position(), Vec2(110, -20));
    EXPECT_EQ(bar->size(), Size(300, 80));
}

TEST_F(EffectsTest, ZoomKeepsPulsing) {
    auto* node = put(Node::create()).running(AZoom::create(1.5f, 0.5f)).in(stage());
    // A swing takes 1.4 s one way, so an odd number of them ends at the far scale and one more
    // brings it back to 1.
    advance(1.4f * 5);
    EXPECT_NEAR(node->scaleX(), 1.5f, 0.03f);
    EXPECT_NEAR(node->scaleY(), 0.5f, 0.03f);
    advance(1.4f);
    EXPECT_NEAR(node->scaleX(), 1, 0.03f);
}

TEST_F(EffectsTest, CloudsWrapAroundTheScreen) {
    // Both start 1 past the limit for their direction and reappear at the other side: -500 + 60 =
    // -440 and 2420 - 60 = 2360 after a second.
    auto* right = put(ACloud::create("star.png", 60)).at(2421, 0).in(stage());
    auto* left = put(ACloud::create("star.png", -60)).at(-501, 0).in(stage());
    advance(1);
    EXPECT_NEAR(right->x(), -440, 1.1f);
    EXPECT_NEAR(left->x(), 2360, 1.1f);
}

TEST_F(EffectsTest, LightSpreadsItsRaysEvenly) {
    auto* light = put(RotateLight::create("star.png", 4)).in(stage());
    EXPECT_EQ(light->size(), Size(200, 200));
    light->startRotate(4, -1);
    light->fadeTo(0.5f, 100);
    advance(1);
    // A turn takes 4 s and -1 reverses it, so one second gives -90. The last of four rays sits at
    // 3 * 90 = 270 within the light.
    EXPECT_NEAR(light->rotation(), -90, 2);
    EXPECT_EQ(light->children().back()->rotation(), 270);
    EXPECT_EQ(light->children().back()->opacity(), 100);
}

TEST_F(EffectsTest, StarFlashPlaysTheFramesThatExistBothWays) {
    addFrames("ep_star_flash_2_%d.png", 4);
    auto* sprite = put(AStarFlash::create(2, 1, 0.5f)).in(stage())->child<Sprite>("sp");
    std::string played;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        pupil.step();
        // The prefix ep_star_flash_2_ is 16 characters long, so index 16 is the frame's number.
        const char number = sprite->getFrameName().at(16);
        if (!played.ends_with(number)) played += number;
    }
    // Forwards 1 to 4, back to 1, then 4 down to 1; a number is noted just when it changes.
    EXPECT_EQ(played, "123414321");
    EXPECT_FALSE(AStarFlash::create(7));
    // Looking for this first frame is what made create(7) give up, so that one miss is expected.
    missingResources.erase("ep_star_flash_7_1.png");
}

TEST_F(EffectsTest, StarsPopInAndLeaveOnlyThemselves) {
    addFrames("ep_explode_%d.png", 5);
    EXPECT_EQ(AStarLight::create("star.png", "", false)->child("star")->scaleX(), 1);
    auto* big = put(AStarLight::create("star.png", "e_enhance_explode.plist", true)).in(stage());
    auto* small = put(AHeadStarExplodeIn::create("star.png")).in(stage());
    EXPECT_EQ(big->children().size(), 3u);
    advance(0.2f);
    EXPECT_NEAR(small->child("star")->scaleX(), 1.3f, 0.12f);
    advance(0.2f);
    EXPECT_NEAR(big->child("star")->scaleX(), 1.8f, 0.08f);
    advance(4);
    // The two helpers beside the star have removed themselves, and the star is back at its own
    // scale.
    EXPECT_EQ(big->children().size(), 1u);
    EXPECT_EQ(big->child("star")->scaleX(), 1);
}

TEST_F(EffectsTest, EnhanceDoesNotPileUpSprites) {
    addFrames("e_enhance_%d.png", 4);
    auto* enhance = put(AEnhance::create(1)).in(stage());
    advance(1.7f);
    EXPECT_EQ(enhance->children().size(), 1u);
    advance(0.2f);
    EXPECT_EQ(enhance->children().size(), 3u);
    // After a minute of adding sprites the count stays bounded, which shows that old ones are
    // removed.
    advance(60);
    EXPECT_LE(enhance->children().size(), 4u);
}

}  // namespace
}  // namespace qm::test
