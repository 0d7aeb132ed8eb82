#pragma once

#include <string_view>

namespace qm {

// A key of the on-screen keyboards. 33 to 126 type their ASCII character.
using KeyCode = unsigned char;

inline constexpr KeyCode kKeyBlank = 0;
inline constexpr KeyCode kKeyText = 1;  // types the text that comes with it
inline constexpr KeyCode kKeyDelete = 8;
inline constexpr KeyCode kKeyEnter = 13;
inline constexpr KeyCode kKeyPi = 140;

inline constexpr std::string_view kPiText = "π";

}  // namespace qm
