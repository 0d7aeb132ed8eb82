#include "products/phonics/write/StrokeTracer.h"

namespace qm {
namespace {

// How far from the first checkpoint, along either axis, the finger may come down.
constexpr float kStartReach = 100;
// A finger on a checkpoint's dot has reached it, whether or not it has gone past. A finger that stops on the last
// dot stops a little short of its centre as often as beyond it.
constexpr float kArrivalReach = 40;

}  // namespace

std::optional<StrokeTracer::Advance> StrokeTracer::moveTo(Vec2 finger) {
    if (next_ >= checkpoints_.size()) return std::nullopt;
    const Vec2 target = checkpoints_[next_];
    if (next_ == 0) {
        if (!Rect(target, Size{}).grown(kStartReach).contains(finger)) return std::nullopt;
        return draw(target, true);
    }

    const Vec2 anchor = checkpoints_[next_ - 1];
    const Vec2 leg = target - anchor;
    const float progress = leg.dot(leg) > 0 ? (finger - anchor).dot(leg) / leg.dot(leg) : 1;
    if (progress >= 1 || finger.distanceTo(target) <= kArrivalReach) return draw(target, true);
    if (progress < progress_) return std::nullopt;
    progress_ = progress;
    return draw(anchor + leg * progress, false);
}

StrokeTracer::Advance StrokeTracer::draw(Vec2 to, bool reached) {
    Advance advance{.from = ink_.empty() ? to : ink_.back(), .to = to};
    ink_.push_back(to);
    if (reached) {
        advance.reached = static_cast<int>(next_++);
        progress_ = 0;
    }
    return advance;
}

}  // namespace qm
