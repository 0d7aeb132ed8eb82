/*
 * Adds its own touch listener, a direction lock and offsets from the top left to the engine's
 * scroll view. Touches go to the base class's handlers, except that followMove may hold back or
 * abandon a drag while its direction is open. The jump and scroll methods turn offsets into
 * positions of the inner container, and the getters turn them back.
 */
#include "ui/containers/VuiScrollView.h"

#include "engine/scene/Put.h"
#include "ui/containers/DragDirection.h"

namespace qm {

RefPtr<VuiScrollView> VuiScrollView::create() {
    return makeRef<VuiScrollView>();
}

VuiScrollView::VuiScrollView() {
    // Beside the inner container rather than in it, so that it survives removeAllChildren.
    const auto ear = put(Node::create()).z(kDragListenerZ).node();
    Node::addChild(ear);

    auto* listener = ear->addTouchListener();
    listener->onBegan = [this](Touch& touch) {
        if (!onTouchBegan(touch)) return false;
        // The lock concerns vertical views alone; any other view follows the finger from the first
        // move.
        deciding_ = yieldHorizontal && getDirection() == Direction::Vertical;
        return true;
    };
    listener->onMoved = [this](Touch& touch) { followMove(touch); };
    listener->onEnded = [this](Touch& touch) { onTouchEnded(touch); };
    listener->onCancelled = listener->onEnded;
}

// While the direction is open, mostly vertical moves already scroll and sideways ones are held
// back. Once it is settled, a sideways drag is abandoned and a vertical one goes straight through
// from the next move.
void VuiScrollView::followMove(const Touch& touch) {
    if (!deciding_) return onTouchMoved(touch);
    const Vec2 travel = touch.travel();
    if (isDirectionSettled(travel)) {
        deciding_ = false;
        if (isSideways(travel)) abandonDrag();
    } else if (!isSideways(travel)) {
        onTouchMoved(touch);
    }
}

void VuiScrollView::handleReleaseLogic() {
    // The callback may drop the last reference to this view.
    const RefPtr<Node> keepAlive = this;
    ScrollView::handleReleaseLogic();
    if (const auto callback = releaseCallback) callback();
}

// The inner container's y is minus the range at the top and 0 at the bottom. With a range of 300,
// an offset of 100 from the top means y = -200, from which getScrollTop gives 100 again.
Vec2 VuiScrollView::verticalDestination(float y) const {
    return {getInnerContainer()->x(), y - scrollRange().y};
}

Vec2 VuiScrollView::horizontalDestination(float x) const {
    return {-x, getInnerContainer()->y()};
}

void VuiScrollView::jumpToVertical(float y) {
    jumpToDestination(verticalDestination(y));
}

void VuiScrollView::jumpToHorizontal(float x) {
    jumpToDestination(horizontalDestination(x));
}

void VuiScrollView::scrollToVertical(float y, float seconds) {
    scrollToDestination(verticalDestination(y), seconds);
}

void VuiScrollView::scrollToHorizontal(float x, float seconds) {
    scrollToDestination(horizontalDestination(x), seconds);
}

float VuiScrollView::getScrollLeft() const {
    return scrollRange().x > 0 ? -getInnerContainer()->x() : 0;
}

float VuiScrollView::getScrollTop() const {
    return scrollRange().y > 0 ? getInnerContainer()->y() + scrollRange().y : 0;
}

float VuiScrollView::getScrollBottom() const {
    return scrollRange().y > 0 ? -getInnerContainer()->y() : 0;
}

int VuiScrollView::getScrollable() const {
    int sides = 0;
    if (getScrollLeft() > 0) sides |= kHiddenLeft;
    // When the content fits, both sides are 0 and the bit stays clear.
    if (getScrollLeft() < scrollRange().x) sides |= kHiddenRight;
    if (getScrollTop() > 0) sides |= kHiddenAbove;
    if (getScrollBottom() > 0) sides |= kHiddenBelow;
    return sides;
}

Vec2 VuiScrollView::getPercentBothDirection() const {
    const Vec2 range = scrollRange();
    // The checks avoid a division by zero when the content fits in that direction.
    return {range.x > 0 ? getScrollLeft() * 100 / range.x : 0, range.y > 0 ? getScrollTop() * 100 / range.y : 0};
}

void VuiScrollView::jumpToPercent(Vec2 percent) {
    const Vec2 range = scrollRange();
    // With a vertical range of 300, 25 percent gives y = -225, which is 75 below the top.
    jumpToDestination({-range.x * percent.x / 100, -range.y * (1 - percent.y / 100)});
}

void VuiScrollView::setSize(Size size) {
    // Read before the base class takes the new size, because the scroll range it is measured
    // against depends on that size.
    const Vec2 percent = getPercentBothDirection();
    ScrollView::setSize(size);
    jumpToPercent(percent);
}

}  // namespace qm
