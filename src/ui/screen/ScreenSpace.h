#pragma once

#include <algorithm>

#include "engine/scene/Stage.h"

/// The screen is always 1920 units wide and at least 1080 high, so layouts hang from its middle or its top.
namespace qm {

inline constexpr float kScreenWidth = 1920;
inline constexpr float kMiddleX = kScreenWidth / 2;

/// The usual veil behind a dialog.
inline constexpr Color kDimmed{0, 0, 0, 200};

/// Above all that a screen draws itself, below its panels.
inline constexpr int kOverlayZ = 10000000;

inline float screenHeight() {
    return windowSize().height;
}

inline float middleY() {
    return screenHeight() / 2;
}

inline Vec2 screenCenter() {
    return {kMiddleX, middleY()};
}

/// The height scale that takes a picture `height` units high, standing `bottom` units above the screen's bottom edge,
/// up to the top edge; never less than `least`, the scale that it has on a 4:3 screen.
inline float scaleUpToTop(float height, float bottom, float least) {
    return std::max(least, (screenHeight() - bottom) / height);
}

}  // namespace qm
