#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace qm {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlign { Top = 0, Center = 1, Bottom = 2 };
// Rare holds the characters of names that the Chinese faces lack, those of the extensions past the first plane.
enum class Typeface : std::uint8_t { Regular, Bold, Symbol, Emoji, Rare };
inline constexpr std::size_t kTypefaceCount = 5;

// One shape of one face.
struct GlyphId {
    Typeface face = Typeface::Regular;
    std::uint16_t index = 0;
};

struct TextStyle {
    Typeface face = Typeface::Regular;
    float fontSize = 0;
    float lineHeight = 0;  // 0 is the natural height
    Size box;              // a side of 0 follows the text
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
};

// Text broken into lines and placed, in design units from the bottom left of `size`.
struct TextLayout {
    // Bytes of a text, from `begin` to before `end`.
    struct Span {
        std::size_t begin;
        std::size_t end;
    };
    struct Glyph {
        GlyphId id;
        Vec2 pen;  // on the baseline
    };

    std::vector<Glyph> glyphs;
    Size size;
    int lineCount = 0;
    float firstBaseline = 0;
};

// Lines break at line feeds, and to fit the box where words meet (a dictionary finds the words of Chinese), else
// after spaces and around Chinese characters, keeping punctuation with its word. Empty text has no lines and no size.
TextLayout layOutText(std::string_view text, const TextStyle& style);

// A run of text that continues a line holding `indent` already, broken as a label of the style's width breaks its
// lines, filling each in turn: the bytes of each line, without the line feeds and the spaces that end lines. The
// first line is empty when the run's first word does not fit beside what the line holds, which ends with `before`
// (0 for a picture, after which a line may always break).
std::vector<TextLayout::Span> breakRun(std::string_view text, const TextStyle& style, float indent, char32_t before);

}  // namespace qm
