/*
 * Turns the list of tile numbers into positions and flags, and answers questions about gaps,
 * scrolling and the height of a jump.
 */
#include "products/phonics/games/BrickRoad.h"

namespace qm {
namespace {

constexpr int kBrickBit = 1;
constexpr int kStartBit = 2;
constexpr int kFinalBit = 4;
constexpr int kBaseLevel = 10;

}  // namespace

BrickRoad::BrickRoad(const Json& values) {
    for (const Json& value : values.elements()) {
        const int index = static_cast<int>(tiles_.size());
        // The value 12001 gives kind 1 and level 12, a brick at y 50; 8005 gives a goal brick at y
        // -50. The goal bit has no effect on a gap.
        const int kind = value.asInt() % 1000;
        const int level = value.asInt() / 1000;
        const bool isBrick = (kind & kBrickBit) != 0;
        tiles_.push_back({.position = {kSpacing * index + 150, level == 0 ? 0 : 25 * (level - kBaseLevel)},
                          .isBrick = isBrick,
                          .isFinal = isBrick && (kind & kFinalBit) != 0});
        if (kind & kStartBit) start_ = index;
    }
}

float BrickRoad::width() const {
    // The outer tile centres lie 150 from the ends, so 5 tiles make 1420. The signed size keeps an
    // empty road from wrapping around.
    return kSpacing * (std::ssize(tiles_) - 1) + 300;
}

std::optional<BrickRoad::Crossing> BrickRoad::crossingAfter(int index) const {
    const auto count = std::ssize(tiles_);
    int gap = index + 1;
    while (gap < count && tiles_[gap].isBrick) ++gap;
    if (gap >= count) return std::nullopt;

    // With brick, brick, gap, brick, brick, gap, a search from 0 gives gap 2 and end 4. A goal
    // brick ends the stretch even when bricks follow it.
    int end = gap;
    while (end + 1 < count && tiles_[end + 1].isBrick && !tiles_[end].isFinal) ++end;
    return Crossing{gap, end};
}

float BrickRoad::cameraFor(float x, float viewWidth) const {
    // A map narrower than the view gives an upper limit of 0, as std::clamp needs a limit that is
    // not below the lower one.
    return std::clamp(x - viewWidth / 2, 0.f, std::max(width() - viewWidth, 0.f));
}

JumpArc JumpArc::over(float climb) {
    const float height = std::abs(climb) > 100 ? 150 : 100;
    // A deep drop has no rise at all.
    const float rise = std::clamp(height + climb, 0.f, height);
    // Rise minus fall equals the climb, so the jump ends on the tile. A climb of 50 gives rise
    // 100, fall 50 and 0.3 seconds each way; a climb of -50 gives rise 50, fall 100, 0.2 seconds
    // up and 0.4 down.
    const float fallSeconds = kSeconds * (height / (rise + height));
    return {.rise = rise, .fall = rise - climb, .riseSeconds = kSeconds - fallSeconds, .fallSeconds = fallSeconds};
}

}  // namespace qm
