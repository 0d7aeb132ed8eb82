/*
 * Holds a colour as four bytes that can be built, tinted and compared at compile time.
 */
#pragma once

#include <cstdint>

namespace qm {

// Straight (not premultiplied) 8-bit RGBA.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color() = default;
    // Narrows without clamping, so values outside 0 to 255 wrap: 256 becomes 0 and -1 becomes 255.
    constexpr Color(int r, int g, int b, int a = 255)
        : r(static_cast<std::uint8_t>(r)),
          g(static_cast<std::uint8_t>(g)),
          b(static_cast<std::uint8_t>(b)),
          a(static_cast<std::uint8_t>(a)) {}

    // Color::hex(0xFF8800)
    static constexpr Color hex(int rgb) { return {rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255}; }

    constexpr Color withAlpha(int alpha) const { return {r, g, b, alpha}; }
    // Treats 255 as one and drops fractions: 200 tinted by 128 gives 25600 / 255 = 100. White
    // changes nothing.
    constexpr Color operator*(Color tint) const {
        return {r * tint.r / 255, g * tint.g / 255, b * tint.b / 255, a * tint.a / 255};
    }
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kTransparent{0, 0, 0, 0};

}  // namespace qm
