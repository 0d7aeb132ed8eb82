#pragma once

#include <cmath>

#include "engine/core/Geometry.h"

namespace qm {

// How a pager and a scroll view inside it share one touch. Both listen through a child above all their content, so
// that the buttons there hear the touch too, and both judge the drag by these rules, so that exactly one keeps it.
inline constexpr int kDragListenerZ = 100000000;

inline bool isDirectionSettled(Vec2 travel) {
    return std::abs(travel.x) + std::abs(travel.y) > 30;
}

inline bool isSideways(Vec2 travel) {
    return std::abs(travel.x) >= std::abs(travel.y);
}

}  // namespace qm
