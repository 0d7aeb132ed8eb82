#pragma once

#include <functional>

#include "engine/widgets/ScrollView.h"

namespace qm {

// The scroll view of every screen. It shares its touches with the buttons inside it, can leave sideways drags to a
// pager around it, and measures offsets from the top and left edges.
class VuiScrollView : public ScrollView {
public:
    // The bits of getScrollable(): the sides on which content is hidden.
    static constexpr int kHiddenLeft = 1;
    static constexpr int kHiddenRight = 2;
    static constexpr int kHiddenAbove = 4;
    static constexpr int kHiddenBelow = 8;

    static RefPtr<VuiScrollView> create();

    VuiScrollView();

    // Offsets are distances from the top or the left, and are clamped to what can be scrolled.
    void jumpToVertical(float y);
    void jumpToHorizontal(float x);
    void scrollToVertical(float y, float seconds);
    void scrollToHorizontal(float x, float seconds);

    // How much content is hidden on that side; 0 when the content fits.
    float getScrollLeft() const;
    float getScrollTop() const;
    float getScrollBottom() const;
    int getScrollable() const;
    // (0, 0) is the top left, (100, 100) the bottom right.
    Vec2 getPercentBothDirection() const;
    void jumpToPercent(Vec2 percent);

    // Keeps the scroll position as a percentage.
    void setSize(Size size) override;

    // The direction lock: a vertical view ignores a mostly sideways drag.
    bool yieldHorizontal = false;
    // Runs each time the finger is lifted.
    std::function<void()> releaseCallback;

protected:
    void handleReleaseLogic() override;

private:
    Vec2 verticalDestination(float y) const;
    Vec2 horizontalDestination(float x) const;
    void followMove(const Touch& touch);

    bool deciding_ = false;
};

}  // namespace qm
