#pragma once

#include <functional>
#include <map>
#include <optional>

#include "engine/scene/Node.h"

namespace qm {

class VClipToBoundsNode;

// A horizontal swipe pager, placed by its lower left corner. Pages count from 1 and are built on demand through
// pageLoadCallback. Set the size, the callbacks and the page count, then scrollTo(1, false) to show the first page.
class VPageLayout : public Node {
public:
    // Only matters in loop mode, where it tells which way round the seam is crossed.
    enum class ScrollDirection { NONE = 0, FORWARD = 1, BACKWARD = 2 };

    // Window-sized and not clipping until it is given a size.
    static RefPtr<VPageLayout> create();

    VPageLayout();

    void setSize(Size size) override { setContentSize(size, true); }
    void setContentSize(Size size, bool clip);

    // Also enables all the pages. While a page is current, reports it again with the previous page -1.
    void setPages(int count);
    int getPages() const { return pageCount_; }
    // 0 before the first scrollTo.
    int getCurrentPage() const { return currentPage_; }
    // The highest page that may be reached.
    void setEnablePages(int count) { enabledPages_ = count; }

    // Whether swipes turn pages, and whether they may begin outside the pager.
    void setTouchMoveEnable(bool swipe, bool touchOutside = false);
    // Builds `count` pages on each side of a new page after `delay` seconds. A negative delay waits until the page
    // has come to rest.
    void setPreloadStrategy(int count, float delay);
    // Swallows every touch that begins outside the pager.
    void disableTouchOutside();

    // Answers whether the page changed.
    bool scrollTo(int page, bool animated = true, ScrollDirection direction = ScrollDirection::NONE);
    void preloadPage(int page) { loadPage(page); }
    // Null until the page is built.
    Node* getPageNode(int page) const;

    void onEnter() override;
    void onExit() override;
    void update(float seconds) override;

    // Gives up a mostly vertical drag, for a scroll view inside the page.
    bool lockDirection = false;
    // Joins the last page to the first.
    bool loop = false;

    // Fills a page node, which has the size of the pager.
    std::function<void(Node* pageNode, int page)> pageLoadCallback;
    std::function<void(int current, int count, int previous)> pageChangedCallback;
    // A page beyond the enabled ones was asked for.
    std::function<void(int requested, int count, int current)> pageDisabledCallback;

private:
    enum class Motion { Animate = 0, Follow = 1, Jump = 2 };

    bool wraps() const { return loop && pageCount_ > 1; }
    void loadPage(int page);
    void preloadNeighbours();
    void schedulePreload(bool animated);
    void crossSeam(int page, ScrollDirection direction);
    void reportPage(int previous);

    void setCurrentPos(Vec2 position);
    void setPos(Vec2 position, Motion motion);

    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void handleRelease(Vec2 travel);
    bool turn(ScrollDirection direction);

    VClipToBoundsNode* clip_ = nullptr;
    std::map<int, RefPtr<Node>> pages_;
    int pageCount_ = 0;
    int currentPage_ = 0;
    int enabledPages_ = 10000000;
    int preloadCount_ = 1;
    float preloadDelay_ = -1;

    // Positions along the strip of pages: page p is centred at x = p * width - width / 2.
    Vec2 current_;
    Vec2 target_;
    Vec2 touchStart_;
    float remainingTime_ = 0;  // of the animation; 0 when there is none

    bool swipeEnabled_ = true;
    bool touchOutside_ = false;
    std::optional<int> finger_;  // the touch being followed
    bool deciding_ = false;
    double touchStartTime_ = 0;
    double lastMoveTime_ = 0;
};

}  // namespace qm
