#pragma once

#include <functional>

namespace qm {

/// The codes that a KeyPressListener receives. The enter key arrives as KEY_DPAD_CENTER.
inline constexpr int KEY_BACK = 6;
inline constexpr int KEY_DPAD_LEFT = 159;
inline constexpr int KEY_DPAD_RIGHT = 160;
inline constexpr int KEY_DPAD_UP = 161;
inline constexpr int KEY_DPAD_DOWN = 162;
inline constexpr int KEY_DPAD_CENTER = 163;

/// Returns true to consume the key.
using KeyPressListener = std::function<bool(int key)>;

}  // namespace qm
