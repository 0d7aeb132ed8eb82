/*
 * Moves an inner container beneath a clipping view by finger, by a timed scroll or by a free
 * glide. A touch stops whatever moves, its moves shift the container and add to a short history of
 * samples, and the release turns that history into the velocity with which update glides on. Timed
 * scroll and glide never run together, as starting one ends or yields to the other. Positions lie
 * between minus the scroll range and 0 on each axis, and only a bouncing view may be dragged out
 * of that span.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"

namespace qm {
namespace {

constexpr float kOverscrollGive = 0.5f;  // how much of a pull past the edge the content follows
constexpr std::int64_t kVelocityWindowMs = 100;
constexpr float kMaxSpeed = 8000;  // units a second
constexpr float kRestSpeed = 12;   // units a second
constexpr float kRestDistance = 0.5f;
constexpr float kFriction = 3;    // per second
constexpr float kStiffness = 16;  // per second

// One axis of a free glide between `low` and 0. Answers whether it still moves.
bool glide(float& position, float& velocity, float low, bool bounces, float seconds) {
    const float edge = std::clamp(position, low, 0.f);
    if (position == edge) {
        // Friction is integrated exactly, so the path does not depend on the frame rate: a speed
        // of 300 would travel 300 / 3 = 100 units in all, and comes to rest below 12, after about
        // 96.
        const float decay = std::exp(-kFriction * seconds);
        position += velocity * (1 - decay) / kFriction;
        velocity *= decay;
    } else {
        // A critically damped spring, which returns without swinging.
        const float stretch = position - edge;
        const float drive = velocity + kStiffness * stretch;
        const float decay = std::exp(-kStiffness * seconds);
        position = edge + (stretch + drive * seconds) * decay;
        velocity = (velocity - kStiffness * drive * seconds) * decay;
    }

    const float inside = std::clamp(position, low, 0.f);
    const bool hitWall = !bounces && position != inside;
    const bool settled = std::abs(velocity) < kRestSpeed && std::abs(position - inside) < kRestDistance;
    if (!hitWall && !settled) return true;
    // Puts content past a hard edge, or within half a unit of one, exactly onto it; inside the
    // range this changes nothing.
    position = inside;
    velocity = 0;
    return false;
}

}  // namespace

ScrollView::ScrollView() {
    auto inner = Node::create();
    inner_ = inner;
    // The class's own addChild would put the container into itself.
    Node::addChild(inner);
}

void ScrollView::setSize(Size size) {
    const float heightChange = size.height - height();
    Node::setSize(size);
    // The container follows the view's top edge: growing from 400 to 500 takes y from -600 to
    // -500, so the same top rows stay in sight.
    inner_->setY(inner_->y() + heightChange);
    setInnerContainerSize(wantedInnerSize_);
}

void ScrollView::setInnerContainerSize(Size size) {
    // Kept as asked, before the view's size raises it, so that a later setSize can shrink the
    // container again.
    wantedInnerSize_ = size;
    const float top = inner_->y() + inner_->height();
    inner_->setSize({std::max(size.width, width()), std::max(size.height, height())});
    jumpToDestination({inner_->x(), top - inner_->height()});
}

Vec2 ScrollView::scrollRange() const {
    return {inner_->width() - width(), inner_->height() - height()};
}

Vec2 ScrollView::clamped(Vec2 position) const {
    const Vec2 range = scrollRange();
    return {std::clamp(position.x, -range.x, 0.f), std::clamp(position.y, -range.y, 0.f)};
}

Vec2 ScrollView::alongDirection(Vec2 movement) const {
    return {direction_ == Direction::Vertical ? 0 : movement.x, direction_ == Direction::Horizontal ? 0 : movement.y};
}

void ScrollView::stopMoving() {
    autoScroll_.reset();
    gliding_ = false;
    velocity_ = {};
}

// Takes its argument by value: callers pass the target held in autoScroll_, which stopMoving
// destroys.
void ScrollView::jumpToDestination(Vec2 destination) {
    stopMoving();
    inner_->setPosition(clamped(destination));
}

void ScrollView::scrollToDestination(Vec2 destination, float seconds) {
    if (seconds <= 0) return jumpToDestination(destination);
    stopMoving();
    autoScroll_ = AutoScroll{inner_->position(), clamped(destination), seconds};
}

void ScrollView::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    finger_.reset();
    jumpToDestination(autoScroll_ ? autoScroll_->to : inner_->position());
    Node::onExit();
}

void ScrollView::update(float seconds) {
    if (autoScroll_) stepAutoScroll(seconds);
    if (gliding_) stepGlide(seconds);
}

void ScrollView::stepAutoScroll(float seconds) {
    auto& [from, to, duration, elapsed] = *autoScroll_;
    elapsed += seconds;
    if (elapsed >= duration) return jumpToDestination(to);
    // Halfway through the time only 0.5^5 = 1/32 of the way is left.
    const float remaining = std::pow(1 - elapsed / duration, 5.f);
    inner_->setPosition(to + (from - to) * remaining);
}

void ScrollView::stepGlide(float seconds) {
    const Vec2 range = scrollRange();
    Vec2 position = inner_->position();
    // Both axes are stepped before the results are joined, as || on the calls themselves could
    // skip the second.
    const bool movesInX = glide(position.x, velocity_.x, -range.x, bounces_, seconds);
    const bool movesInY = glide(position.y, velocity_.y, -range.y, bounces_, seconds);
    gliding_ = movesInX || movesInY;
    inner_->setPosition(position);
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    // The same finger coming down again means that its end was never reported.
    if (finger_ && *finger_ != touch.id) return false;
    if (!isShown() || !containsWorldPoint(touch.location) || isClippedAt(touch.location)) return false;
    finger_ = touch.id;
    stopMoving();
    samples_.clear();
    remember(touch);
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    if (finger_ != touch.id) return;
    remember(touch);
    const Vec2 position = inner_->position();
    const Vec2 inside = clamped(position);
    Vec2 step = alongDirection(toLocal(touch.location) - toLocal(touch.previous));
    // Tested on the position before this step: two pulls of 10 outward from the edge move 10, then
    // 5.
    if (position.x != inside.x) step.x *= kOverscrollGive;
    if (position.y != inside.y) step.y *= kOverscrollGive;
    inner_->setPosition(bounces_ ? position + step : clamped(position + step));
}

void ScrollView::onTouchEnded(const Touch& touch) {
    if (finger_ != touch.id) return;
    finger_.reset();
    remember(touch);
    handleReleaseLogic();
}

void ScrollView::abandonDrag() {
    finger_.reset();
    stopMoving();
    // The glide starts without velocity: it brings back content past an edge, or else ends at the
    // next update.
    gliding_ = true;
}

void ScrollView::handleReleaseLogic() {
    // A scroll that was asked for during the drag goes on.
    if (autoScroll_) return;
    velocity_ = alongDirection(fingerVelocity());
    gliding_ = true;
}

void ScrollView::remember(const Touch& touch) {
    const std::int64_t now = Clock::milliseconds();
    // The new sample has age 0, so the trimming below stops before the queue is empty.
    samples_.push_back({now, toLocal(touch.location)});
    while (now - samples_.front().milliseconds > kVelocityWindowMs) samples_.pop_front();
}

Vec2 ScrollView::fingerVelocity() const {
    const std::int64_t elapsedMs = samples_.back().milliseconds - samples_.front().milliseconds;
    // A finger that rests for over 100 ms without a move leaves just the release sample, hence no
    // glide.
    if (elapsedMs <= 0) return {};
    const Vec2 velocity = (samples_.back().location - samples_.front().location) * (1000.f / elapsedMs);
    return velocity.normalized() * std::min(velocity.length(), kMaxSpeed);
}

}  // namespace qm
