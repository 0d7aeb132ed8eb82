#pragma once

#include <vector>

#include "base/Json.h"
#include "engine/core/Geometry.h"

// One stroke of a letter, in the coordinates of the letter's box.
namespace qm {

inline constexpr Size kLetterBox{830, 830};

// A point or an arrow that shows the way.
struct StrokeMark {
    Vec2 position;
    bool isArrow = false;
    // The finger must pass it. Any other mark is only a guide.
    bool isCheckpoint = true;
    float rotation = 0;
    // Its turn in the fading in.
    int rank = 0;
};

// The marks of a stroke given as a "path" or as "traces", in writing order.
std::vector<StrokeMark> marksOfStroke(const Json& stroke);

}  // namespace qm
