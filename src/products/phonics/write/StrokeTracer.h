#pragma once

#include <optional>
#include <vector>

#include "engine/core/Geometry.h"

namespace qm {

// Follows one touch along a stroke's checkpoints. The pen is the finger's projection onto the leg that leads to the
// next checkpoint, and never goes back.
class StrokeTracer {
public:
    // What one position of the finger did.
    struct Advance {
        Vec2 from;
        Vec2 to;
        // The checkpoint that the pen arrived at, if it did.
        std::optional<int> reached{};
    };

    explicit StrokeTracer(std::vector<Vec2> checkpoints) : checkpoints_(std::move(checkpoints)) {}

    // Nothing when the pen stays where it is: the finger went backwards, or has not found the first checkpoint.
    std::optional<Advance> moveTo(Vec2 finger);

    bool isComplete() const { return next_ > 0 && next_ == checkpoints_.size(); }
    // Where the pen has been.
    const std::vector<Vec2>& ink() const { return ink_; }

private:
    Advance draw(Vec2 to, bool reached);

    std::vector<Vec2> checkpoints_;
    std::vector<Vec2> ink_;
    std::size_t next_ = 0;
    // How much of the present leg is inked, 0 to 1.
    float progress_ = 0;
};

}  // namespace qm
