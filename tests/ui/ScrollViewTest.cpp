/*
 * Drives a scroll view on a stage with simulated touches and checks the offsets it reports. The
 * fixture gives each test a fresh 800 by 600 view over 2600 of content, so the vertical offset
 * runs from 0 to 2000. Tests move it by jumps, timed scrolls or drags, and wait for rest before
 * reading where a movement ended.
 */
#include "tests/ui/WidgetTest.h"
#include "ui/buttons/VButtonBase.h"
#include "ui/containers/VuiScrollView.h"

namespace qm::test {
namespace {

constexpr Vec2 kInside{500, 400};

class ScrollViewTest : public WidgetTest {
protected:
    // The member initializer below has run by now, so the view is already on the stage.
    ScrollViewTest() { view->setInnerContainerSize({800, 2600}); }

    void settle() {
        pupil.waitUntil([this] { return view->isAtRest(); }, "the list to rest", 4);
    }

    VuiScrollView* view = put(VuiScrollView::create()).sized(800, 600).at(100, 100).in(stage());
};

TEST_F(ScrollViewTest, OffsetsCountFromTheTopLeftAndAreClamped) {
    EXPECT_EQ(view->getScrollTop(), 0);
    EXPECT_EQ(view->getScrollable(), VuiScrollView::kHiddenBelow);
    view->jumpToVertical(9999);
    EXPECT_EQ(view->getScrollTop(), 2000);
    EXPECT_EQ(view->getScrollable(), VuiScrollView::kHiddenAbove);
    view->jumpToVertical(-5);
    EXPECT_EQ(view->getScrollBottom(), 2000);

    view->setInnerContainerSize({1800, 100});
    // A content height of 100 is raised to the view's 600, leaving no vertical range and 1800 -
    // 800 = 1000 across.
    EXPECT_EQ(view->getInnerContainerSize(), Size(1800, 600));
    view->scrollToHorizontal(250, 0.6f);
    pupil.wait(0.3f);
    // Halfway through the time a steady scroll would be at 125; passing 200 shows that it slows
    // towards its end.
    EXPECT_GT(view->getScrollLeft(), 200);
    EXPECT_LT(view->getScrollLeft(), 250);
    settle();
    EXPECT_EQ(view->getPercentBothDirection(), Vec2(25, 0));
    EXPECT_EQ(view->getScrollable(), VuiScrollView::kHiddenLeft | VuiScrollView::kHiddenRight);
}

TEST_F(ScrollViewTest, KeepsItsPlaceWhenResizedOrBroughtBack) {
    view->jumpToVertical(1000);
    const RefPtr<Node> held = view;
    view->removeFromParent();
    stage()->addChild(held);
    // The range shrinks to 1600 and the percentage is kept, not the offset: 1000 of 2000 becomes
    // 800 of 1600.
    view->setSize({800, 1000});
    EXPECT_EQ(view->getPercentBothDirection().y, 50);

    view->scrollToVertical(0, 0.2f);
    settle();
    EXPECT_EQ(view->getScrollTop(), 0);
}

TEST_F(ScrollViewTest, ButtonsInsideClickOnATapButNotOnADragOrOutOfView) {
    int clicks = 0;
    view->removeAllChildren();
    put(VButtonBase::create({800, 2600})).at(400, 1300).in(view)->clickCallback = [&] { ++clicks; };

    pull(kInside, {0, 25});
    EXPECT_NEAR(view->getScrollTop(), 25, 0.1f);
    // The button reaches below the view's edge here, but only the part in view may react.
    pupil.tapAt({500, 50});
    pull({500, 50}, {0, 300});
    EXPECT_NEAR(view->getScrollTop(), 25, 0.1f);
    EXPECT_EQ(clicks, 0);
    pupil.tapAt(kInside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, FlickGlidesOnUntilATouchOrTheEndStopsIt) {
    pupil.drag(kInside, kInside + Vec2{0, 200}, 0.1f).wait(0.2f).press(kInside);
    const float caught = view->getScrollTop();
    // The drag accounts for 200; the rest is glide.
    EXPECT_GT(caught, 350);
    pupil.wait(0.3f).release().wait(0.3f);
    EXPECT_EQ(view->getScrollTop(), caught);

    view->jumpToVertical(1700);
    pupil.drag(kInside, kInside + Vec2{0, 200}, 0.1f);
    for (int frame = 0; frame < 30; ++frame) {
        pupil.step();
        // Checked at each frame, as an overshoot that sprang back would escape a check at the end.
        ASSERT_LE(view->getScrollTop(), 2000);
    }
    EXPECT_EQ(view->getScrollTop(), 2000);
}

TEST_F(ScrollViewTest, BounceGivesWayAndSpringsBack) {
    pull(kInside, {0, -200});
    EXPECT_EQ(view->getScrollTop(), 0);

    view->setBounceEnabled(true);
    pupil.press(kInside).moveTo(kInside - Vec2{0, 200}, 0.3f);
    // Past the edge the content follows about half of the 200 dragged.
    EXPECT_NEAR(view->getScrollTop(), -105, 10);
    pupil.release();
    settle();
    EXPECT_EQ(view->getScrollTop(), 0);
}

TEST_F(ScrollViewTest, ScrollAskedForOnReleaseReplacesTheGlide) {
    view->releaseCallback = [this] { view->scrollToVertical(120, 0.2f); };
    pupil.drag(kInside, kInside + Vec2{0, 200}, 0.1f);
    settle();
    EXPECT_EQ(view->getScrollTop(), 120);
}

}  // namespace
}  // namespace qm::test
