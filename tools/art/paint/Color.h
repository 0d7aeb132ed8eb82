#pragma once

#include <string>

#include "tools/art/list/Args.h"

namespace qm::art {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    // Tints look sunlit, and shades keep their hue instead of turning grey.
    Color lighter(double amount) const;
    Color darker(double amount) const;
    Color faded(double opacity) const { return {r, g, b, a * opacity}; }
    bool isPale() const { return 0.3 * r + 0.59 * g + 0.11 * b > 0.86; }
    std::string css() const;
    // As parseColor reads it.
    std::string hex() const;
};

inline constexpr Color kWhite{1, 1, 1};
inline constexpr Color kInk{0.33, 0.2, 0.14};
inline constexpr Color kShadow{0.2, 0.1, 0.08};

// A palette name or #rrggbb, then any number of + (lighter) or - (darker), then /NN for opacity in percent.
Color parseColor(const std::string& text);

// A colour, or a gradient written "top..bottom".
struct Fill {
    Color from, to;

    Fill(Color plain) : from(plain), to(plain) {}
    Fill(Color from, Color to) : from(from), to(to) {}
    bool isPlain() const { return from.r == to.r && from.g == to.g && from.b == to.b && from.a == to.a; }
};

Fill parseFill(const std::string& text);
bool isFill(const std::string& text);

// The recipe's next bare colour word.
Fill takeFill(Args& args, const std::string& fallback);
Color takeColor(Args& args, const std::string& fallback);
Color colorOption(Args& args, const std::string& key, Color fallback);

}  // namespace qm::art
