/*
 * Moves a strip of page nodes past a fixed window and builds the pages as they are needed.
 * current_ is the spot on the strip now shown and target_ the spot it is heading for; update
 * closes the gap over the remaining time. The current page changes in scrollTo alone, which loads
 * the page, sets the strip moving, schedules the neighbours and reports. A swipe shifts target_
 * while the finger is down, and its release either turns the page through scrollTo or glides back
 * to touchStart_.
 */
#include "ui/containers/VPageLayout.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "ui/containers/DragDirection.h"
#include "ui/containers/VClipToBoundsNode.h"

namespace qm {
namespace {

constexpr char kPreloadKey[] = "preload";
constexpr float kTurnSeconds = 0.3f;
constexpr float kPreloadAfterTurn = 0.61f;
constexpr float kPreloadAfterJump = 0.01f;
// Dragging back moves the strip no faster than a page in this time.
constexpr float kFastestPageSeconds = 0.6f;
// A flick turns the page from this speed, or from a quarter of a page a second if that is less.
constexpr float kFlickSpeed = 500;
constexpr float kFlickPagesPerSecond = 0.25f;
constexpr int kOutsideShieldZ = 10000000;

double now() {
    return static_cast<double>(Clock::milliseconds()) / 1000;
}

}  // namespace

RefPtr<VPageLayout> VPageLayout::create() {
    return makeRef<VPageLayout>();
}

VPageLayout::VPageLayout() {
    clip_ = put(VClipToBoundsNode::create()).in(this);
    // clip_ has to exist by now, because setContentSize writes to it.
    setContentSize(windowSize(), false);

    auto* listener = put(Node::create()).z(kDragListenerZ).in(this)->addTouchListener();
    listener->onBegan = [this](Touch& touch) { return touchBegan(touch); };
    listener->onMoved = [this](Touch& touch) { touchMoved(touch); };
    listener->onEnded = [this](Touch& touch) {
        if (finger_ == touch.id) handleRelease(touch.travel());
    };
    listener->onCancelled = listener->onEnded;
}

void VPageLayout::setContentSize(Size size, bool clip) {
    Node::setSize(size);
    clip_->setSize(size);
    clip_->clipping = clip;
}

void VPageLayout::setPages(int count) {
    pageCount_ = count;
    // This lifts an earlier limit, so setEnablePages has to be called after setPages.
    enabledPages_ = count;
    if (currentPage_ > 0) reportPage(-1);
}

void VPageLayout::setTouchMoveEnable(bool swipe, bool touchOutside) {
    swipeEnabled_ = swipe;
    touchOutside_ = touchOutside;
}

void VPageLayout::setPreloadStrategy(int count, float delay) {
    preloadCount_ = count;
    preloadDelay_ = delay;
}

void VPageLayout::disableTouchOutside() {
    auto* shield = put(Node::create()).z(kOutsideShieldZ).in(this);
    shield->addTouchListener(true)->onBegan = [this](Touch& touch) {
        // Answering true claims the touch, so just those that begin outside a visible pager are
        // taken.
        return isShown() && !containsWorldPoint(touch.location);
    };
}

Node* VPageLayout::getPageNode(int page) const {
    const auto found = pages_.find(page);
    return found == pages_.end() ? nullptr : found->second.get();
}

void VPageLayout::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void VPageLayout::onExit() {
    // A pager that leaves the scene in mid-drag forgets the finger and snaps back to rest, so it
    // does not come back halfway between two pages.
    if (std::exchange(finger_, std::nullopt)) setPos(touchStart_, Motion::Jump);
    Node::onExit();
}

// The callbacks run from here may drop the last outside reference to the pager, hence keepAlive.
// pageLoadCallback runs while currentPage_ is still the old page, pageChangedCallback once it is
// the new one.
bool VPageLayout::scrollTo(int page, bool animated, ScrollDirection direction) {
    if (page == currentPage_ || page < 1 || page > pageCount_) return false;
    const RefPtr<Node> keepAlive = this;
    if (page > enabledPages_) {
        if (const auto callback = pageDisabledCallback) callback(page, pageCount_, currentPage_);
        return false;
    }

    loadPage(page);
    // Has to come before currentPage_ changes, since it compares the old page with the new one.
    crossSeam(page, direction);
    // A finger that is down must not pull the strip back to the page it began on.
    touchStart_ = {page * width() - width() / 2, height() / 2};
    setPos(touchStart_, animated ? Motion::Animate : Motion::Jump);
    const int previous = std::exchange(currentPage_, page);
    schedulePreload(animated);
    reportPage(previous);
    return true;
}

// Moves to the same spot one lap away, so that the strip runs on across the seam instead of back over every page.
void VPageLayout::crossSeam(int page, ScrollDirection direction) {
    // With 3 pages 100 wide, going forward from 3 to 1 moves current_ from 250 to -49.9. Page 3 is
    // then drawn in slot 0, at 49.9 instead of 50, and the strip runs on to 50. With two pages, 1
    // to 2 may be a plain step or a seam crossing, and just the direction tells them apart.
    if (!wraps()) return;
    const Vec2 lap{pageCount_ * width() - 0.1f, 0};
    if (direction == ScrollDirection::BACKWARD) {
        if (currentPage_ == 1 && page == pageCount_) setCurrentPos(current_ + lap);
    } else if (currentPage_ == pageCount_ && page == 1) {
        setCurrentPos(current_ - lap);
    }
}

void VPageLayout::reportPage(int previous) {
    const RefPtr<Node> keepAlive = this;
    // Calling a copy lets the callback replace or clear pageChangedCallback while it runs.
    if (const auto callback = pageChangedCallback) callback(currentPage_, pageCount_, previous);
}

void VPageLayout::loadPage(int page) {
    // Pages out of range are refused here, so callers may ask for page 0 or one past the end. A
    // page already built is not filled twice.
    if (page < 1 || page > std::min(pageCount_, enabledPages_) || pages_.contains(page)) return;
    const RefPtr<Node> keepAlive = this;
    Node* node = put(Node::create(size())).anchored(anchor::kCenter).in(clip_);
    // Entered before the callback runs, so getPageNode already finds the page there and a nested
    // request for it returns at once.
    pages_[page] = node;
    // The strip has not moved; this gives the new node its place.
    setCurrentPos(current_);
    if (const auto callback = pageLoadCallback) callback(node, page);
}

void VPageLayout::schedulePreload(bool animated) {
    // Quick turns in a row leave one pending preload, for the latest page.
    unschedule(kPreloadKey);
    const float automatic = animated ? kPreloadAfterTurn : kPreloadAfterJump;
    const float delay = preloadDelay_ < 0 ? automatic : preloadDelay_;
    // A delay of 0 builds the neighbours at once, before scrollTo reports the new page.
    if (delay == 0) return preloadNeighbours();
    scheduleOnce(kPreloadKey, delay, [this] { preloadNeighbours(); });
}

void VPageLayout::preloadNeighbours() {
    const int page = currentPage_;
    for (int step = 1; step <= preloadCount_; ++step) loadPage(loop && page == pageCount_ ? 1 : page + step);
    for (int step = 1; step <= preloadCount_; ++step) loadPage(loop && page == 1 ? pageCount_ : page - step);
}

// A node's x is its slot times the width, less the strip position. In loop mode the page beyond
// the seam is borrowed: with 3 pages 100 wide and position 20, page 1 stands at 80 and page 3, in
// slot 0, at -20, just to its left.
void VPageLayout::setCurrentPos(Vec2 position) {
    current_ = position;
    const bool beforeFirst = wraps() && position.x < width() / 2;
    const bool afterLast = wraps() && position.x > pageCount_ * width() - width() / 2;
    for (const auto& [page, node] : pages_) {
        float slot = static_cast<float>(page);
        if (beforeFirst && page == pageCount_) slot = 0;
        if (afterLast && page == 1) slot = static_cast<float>(pageCount_) + 1;
        node->setPosition(slot * width() - position.x, position.y);
    }
}

void VPageLayout::setPos(Vec2 position, Motion motion) {
    target_ = position;
    // Animate restarts the clock, while Follow leaves it alone: a drag during a turn shifts the
    // target of the running animation, and a drag at rest moves the strip at once.
    if (motion == Motion::Animate) remainingTime_ = kTurnSeconds;
    if (motion == Motion::Jump) remainingTime_ = 0;
    if (remainingTime_ == 0) setCurrentPos(target_);
}

void VPageLayout::update(float seconds) {
    if (remainingTime_ == 0) return;
    if (seconds >= remainingTime_) return setPos(target_, Motion::Jump);
    // Taking this share of what is left keeps the speed even: with 0.3 s left, a 0.1 s frame
    // covers a third, and the next one half of the rest.
    setCurrentPos(current_ + (target_ - current_) * (seconds / remainingTime_));
    remainingTime_ -= seconds;
}

bool VPageLayout::touchBegan(const Touch& touch) {
    // The same finger coming down again means that its end was never reported.
    if (!swipeEnabled_ || !isShown() || (finger_ && *finger_ != touch.id)) return false;
    if (!touchOutside_ && !containsWorldPoint(touch.location)) return false;
    // Starts from target_ rather than current_, so that a drag begun in mid-turn falls back to a
    // page's resting place. A finger that is reported again keeps its first start.
    if (!finger_) touchStart_ = target_;
    finger_ = touch.id;
    deciding_ = lockDirection;
    touchStartTime_ = lastMoveTime_ = now();
    return true;
}

void VPageLayout::touchMoved(const Touch& touch) {
    // An empty finger_ equals no id, so moves after a release or a given-up drag are ignored.
    if (finger_ != touch.id) return;
    if (deciding_) {
        const Vec2 travel = touch.travel();
        if (isDirectionSettled(travel)) {
            deciding_ = false;
            if (!isSideways(travel)) handleRelease(travel);
            return;
        }
        // Until the direction is settled, the strip follows just the sideways moves.
        if (!isSideways(travel)) return;
    }
    const double time = now();
    // The limit acts on positive steps alone, which are drags to the right: at a width of 1200 and
    // 0.02 s since the last move, it is 40 units. A clock that runs backwards gives a limit of 0.
    const auto longestStep = static_cast<float>(std::max(0.0, time - lastMoveTime_) * width() / kFastestPageSeconds);
    setPos(target_ - Vec2{std::min(touch.delta().x, longestStep), 0}, Motion::Follow);
    lastMoveTime_ = time;
}

void VPageLayout::handleRelease(Vec2 travel) {
    const RefPtr<Node> keepAlive = this;
    finger_.reset();
    // The floor of a millisecond keeps a release in the same instant from dividing by zero.
    const double speed = std::abs(travel.x) / std::max(now() - touchStartTime_, 0.001);
    const bool far = std::abs(travel.x) >= width() / 3;
    // A pager 1920 wide needs 480 units a second, one 2400 wide needs 500.
    const bool fast = speed >= std::min(kFlickSpeed, width() * kFlickPagesPerSecond);
    // turn fails at either end of the strip and on a page that is not enabled; the strip then
    // glides back.
    if ((far || fast) && turn(travel.x > 0 ? ScrollDirection::BACKWARD : ScrollDirection::FORWARD)) return;
    setPos(touchStart_, Motion::Animate);
}

bool VPageLayout::turn(ScrollDirection direction) {
    int page = currentPage_ + (direction == ScrollDirection::FORWARD ? 1 : -1);
    if (wraps() && page < 1) page = pageCount_;
    if (wraps() && page > pageCount_) page = 1;
    return scrollTo(page, true, direction);
}

}  // namespace qm
