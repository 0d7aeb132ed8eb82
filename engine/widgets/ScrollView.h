#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "engine/render/ClipRect.h"

namespace qm {

// A window onto a larger inner container that follows a finger, glides on and springs back. It is placed by its lower
// left corner. Children go into the inner container, so look for them with `find`. A subclass feeds it its touches.
class ScrollView : public ClipRect {
public:
    enum class Direction { Vertical = 1, Horizontal = 2, Both = 3 };

    ScrollView();

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // Lets the content be pulled past its edges. Off at first.
    void setBounceEnabled(bool enabled) { bounces_ = enabled; }

    Node* getInnerContainer() const { return inner_; }
    // The container is never smaller than the view. The distance scrolled from the top left stays.
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const { return inner_->size(); }

    // False while a finger holds the content or it moves by itself.
    bool isAtRest() const { return !finger_ && !gliding_ && !autoScroll_; }

    using Node::addChild;
    void addChild(RefPtr<Node> child) override { inner_->addChild(std::move(child)); }
    void removeChild(Node* child) override { inner_->removeChild(child); }
    void removeAllChildren() override { inner_->removeAllChildren(); }

    void setSize(Size size) override;
    bool clipsChildren() const override { return clipping; }
    void onEnter() override;
    void onExit() override;
    void update(float seconds) override;

protected:
    // How far the content can scroll on each axis.
    Vec2 scrollRange() const;
    // Destinations are positions of the inner container, and are clamped. Scrolling slows down as it arrives.
    void jumpToDestination(Vec2 destination);
    void scrollToDestination(Vec2 destination, float seconds);

    // True for a touch on the visible part of the view, which it then follows.
    bool onTouchBegan(const Touch& touch);
    void onTouchMoved(const Touch& touch);
    void onTouchEnded(const Touch& touch);
    // Stops following the finger, without a glide.
    void abandonDrag();
    // The finger was lifted: starts the glide.
    virtual void handleReleaseLogic();

private:
    struct AutoScroll {
        Vec2 from;
        Vec2 to;
        float duration;
        float elapsed = 0;
    };
    struct Sample {
        std::int64_t milliseconds;
        Vec2 location;
    };

    Vec2 clamped(Vec2 position) const;
    Vec2 alongDirection(Vec2 movement) const;
    void remember(const Touch& touch);
    Vec2 fingerVelocity() const;
    void stopMoving();
    void stepAutoScroll(float seconds);
    void stepGlide(float seconds);

    Node* inner_;
    Size wantedInnerSize_;
    Direction direction_ = Direction::Vertical;
    bool bounces_ = false;

    std::optional<int> finger_;
    std::deque<Sample> samples_;
    std::optional<AutoScroll> autoScroll_;
    bool gliding_ = false;
    Vec2 velocity_;
};

}  // namespace qm
