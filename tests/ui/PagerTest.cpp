/*
 * Drags, holds and releases a simulated finger on a four-page pager, and checks where its pages
 * lie, which were built and which changes were reported. The fixture's callbacks append to two
 * lists, so a test sees the order of events as well as the outcome. Pages count from 1, and a page
 * at rest has its left edge at 0. Most tests first jump to a page without animation, then gesture
 * and wait for the pager to settle.
 */
#include "tests/ui/WidgetTest.h"
#include "ui/buttons/VButtonBase.h"
#include "ui/containers/VDotPageNo.h"
#include "ui/containers/VPageLayout.h"
#include "ui/containers/VuiScrollView.h"

namespace qm::test {
namespace {

using testing::ElementsAre;
using Change = std::array<int, 3>;

// Inside the pager, which covers heights 0 to 800; a touch at height 900 falls outside it.
constexpr Vec2 kMiddle{960, 400};

class PagerTest : public WidgetTest {
protected:
    PagerTest() {
        pager->setSize({1920, 800});
        pager->setPages(4);
        pager->pageLoadCallback = [this](Node*, int page) { loaded.push_back(page); };
        pager->pageChangedCallback = [this](int now, int count, int before) {
            changes.push_back({now, count, before});
        };
    }

    // Where the page's left edge is.
    float left(int page) const { return pager->getPageNode(page)->worldBounds().x; }

    VPageLayout* pager = put(VPageLayout::create()).in(stage());
    std::vector<int> loaded;
    // Each entry holds the page now, the number of pages and the page before, in that order.
    std::vector<Change> changes;
};

TEST_F(PagerTest, BuildsPagesOnDemandAndReportsChanges) {
    EXPECT_TRUE(pager->scrollTo(1, false));
    EXPECT_EQ(pager->getPageNode(1)->worldBounds(), Rect(0, 0, 1920, 800));
    EXPECT_EQ(pager->getPageNode(2), nullptr);
    // Pages 0 and 5 lie outside 1 to 4, and page 1 is already the current one.
    for (const int refused : {0, 1, 5}) EXPECT_FALSE(pager->scrollTo(refused));
    pupil.step(2);

    pager->scrollTo(3);
    pupil.wait(0.15f);
    // Page 3 starts two widths away, at 3840; halfway through the scroll it has 1920 left to go.
    EXPECT_NEAR(left(3), 1920, 1);
    pupil.wait(0.3f);
    EXPECT_EQ(left(3), 0);
    EXPECT_THAT(loaded, ElementsAre(1, 2, 3));
    pupil.wait(0.2f);
    // Page 4, the neighbour, is built only some time after page 3 has come to rest, not during the
    // scroll.
    EXPECT_THAT(loaded, ElementsAre(1, 2, 3, 4));

    pager->setPages(6);
    // The first change has 0 as the page before, as none was shown. A new number of pages keeps
    // page 3 but is reported too, with -1 in that place.
    EXPECT_THAT(changes, ElementsAre(Change{1, 4, 0}, Change{3, 4, 1}, Change{3, 6, -1}));
}

TEST_F(PagerTest, SwipeTurnsThePageByDistanceOrBySpeed) {
    // Over 3 s only distance counts: 700 turns the page and 600 does not. In 0.1 s a mere 100 is
    // fast enough. At the first and last pages an outward swipe stays put, and a touch that does
    // not move turns nothing.
    const struct {
        int from;
        float distance, seconds;
        int to;
    } cases[] = {
        {2, -700, 3, 3},   {2, -600, 3, 2},    {2, 700, 3, 1},    {2, 600, 3, 2},  {2, -100, 0.1f, 3},
        {2, 100, 0.1f, 1}, {4, -100, 0.1f, 4}, {1, 100, 0.1f, 1}, {2, 0, 0.1f, 2},
    };
    for (const auto& swipe : cases) {
        pager->scrollTo(swipe.from, false);
        pupil.drag(kMiddle, kMiddle + Vec2{swipe.distance, 0}, swipe.seconds).wait(0.4f);
        EXPECT_EQ(pager->getCurrentPage(), swipe.to) << swipe.distance << " from " << swipe.from;
        EXPECT_EQ(left(swipe.to), 0);
    }
}

TEST_F(PagerTest, LoopCrossesTheSeamBothWays) {
    pager->loop = true;
    pager->setPreloadStrategy(1, 0);
    pager->scrollTo(4, false);

    pupil.press(kMiddle).moveTo(kMiddle - Vec2{300, 0}, 0.2f);
    // Page 1 follows page 4 directly: one width of 1920 less the 300 dragged.
    EXPECT_NEAR(left(1), 1620, 1);
    pupil.release().wait(0.1f);
    // While it settles, page 1 stays one width to the right of page 4, so the pager goes on across
    // the seam instead of running back through pages 3 and 2.
    EXPECT_NEAR(left(1) - left(4), 1920, 1);
    EXPECT_LT(left(1), 1620);
    pupil.wait(0.3f);
    EXPECT_EQ(left(1), 0);

    pupil.drag(kMiddle, kMiddle + Vec2{300, 0}, 0.2f).wait(0.1f);
    EXPECT_NEAR(left(1) - left(4), 1920, 1);
    pupil.wait(0.3f);
    EXPECT_EQ(left(4), 0);
}

TEST_F(PagerTest, SnapsBackFromAPageThatIsNotEnabled) {
    Change refusal{};
    pager->pageDisabledCallback = [&](int wanted, int count, int current) { refusal = {wanted, count, current}; };
    pager->setEnablePages(1);
    pager->scrollTo(1, false);
    pupil.drag(kMiddle, kMiddle - Vec2{800, 0}).wait(1);
    // The callback gets the page wanted, the number of pages and the page that stays: 2 of 4, from
    // 1. The refused page is never built either.
    EXPECT_EQ(refusal, (Change{2, 4, 1}));
    EXPECT_EQ(left(1), 0);
    EXPECT_THAT(loaded, ElementsAre(1));
}

TEST_F(PagerTest, PageTurnedUnderARestingFingerStays) {
    pager->scrollTo(1, false);
    pupil.press(kMiddle);
    // The page turns by code while the finger is down. Letting go without having moved must not
    // bring back the page on which the touch began.
    pager->scrollTo(2);
    pupil.wait(0.5f).release().wait(0.5f);
    EXPECT_EQ(left(2), 0);
}

TEST_F(PagerTest, TouchesOutsideAreIgnoredTakenOrSwallowed) {
    int clicks = 0;
    // The button lies below the pager's area and beneath it in order, so it is clicked only by a
    // tap that the pager lets through.
    put(VButtonBase::create({200, 100})).at(960, 900).z(-1).in(stage())->clickCallback = [&] { ++clicks; };
    pager->scrollTo(1, false);
    pupil.drag(Vec2{1500, 900}, {500, 900}).tapAt({960, 900});
    EXPECT_EQ(pager->getCurrentPage(), 1);

    pager->setTouchMoveEnable(true, true);
    pager->disableTouchOutside();
    pupil.drag(Vec2{1500, 900}, {500, 900}).tapAt({960, 900});
    EXPECT_EQ(pager->getCurrentPage(), 2);
    // The count is still that of the first tap: the second was swallowed, though the drag before
    // it, also outside, did turn the page.
    EXPECT_EQ(clicks, 1);
}

TEST_F(PagerTest, PagerAndListInsideItEachKeepTheirOwnDirection) {
    pager->lockDirection = true;
    pager->scrollTo(1, false);
    auto* list = put(VuiScrollView::create()).sized(1920, 800).in(pager->getPageNode(1));
    list->setInnerContainerSize({1920, 3000});
    list->yieldHorizontal = true;

    // The first small move, 40 up against 10 across, settles the direction, so the later 200
    // sideways leave the page in place. Holding still for 0.4 s before release keeps a fling from
    // adding to the 300 scrolled.
    pupil.press(kMiddle).moveTo(kMiddle + Vec2{-10, 40}, 0.1f).moveTo(kMiddle + Vec2{-200, 300}, 0.5f).wait(0.4f);
    EXPECT_EQ(left(1), 0);
    pupil.release().wait(1);
    const float scrolled = list->getScrollTop();
    EXPECT_NEAR(scrolled, 300, 10);

    // Now the first move is mostly sideways, so the pager takes the gesture and the list ignores
    // the 300 upwards.
    pupil.press(kMiddle).moveTo(kMiddle + Vec2{-40, 10}, 0.1f).moveTo(kMiddle + Vec2{-700, 300}).release().wait(1);
    EXPECT_EQ(list->getScrollTop(), scrolled);
    EXPECT_EQ(pager->getCurrentPage(), 2);
}

TEST_F(PagerTest, DotsAreCentredAndMarkTheCurrentPage) {
    addFrame("g_dot.png", 10, 10);
    addFrame("g_dot_selected.png", 20, 20);
    const auto dots = VDotPageNo::create();
    // A huge number of pages must not cost a dot for each one, and the next call must leave just
    // its own three.
    dots->setPage(1, 2'000'000'000);
    dots->setPage(2, 3);
    std::vector<Vec2> placesAndWidths;
    for (const auto& dot : dots->children()) placesAndWidths.emplace_back(dot->x(), dot->width());
    // Each pair is a dot's x and its width, not a point. The dots stand 50 apart around 960, and
    // the width of 20 shows that the second has the selected picture.
    EXPECT_THAT(placesAndWidths, ElementsAre(Vec2{910, 10}, Vec2{960, 20}, Vec2{1010, 10}));
}

}  // namespace
}  // namespace qm::test
