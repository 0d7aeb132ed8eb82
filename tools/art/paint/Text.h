#pragma once

#include <string>

#include "tools/art/paint/Canvas.h"

namespace qm::art {

enum class Align { Left, Centre, Right };

struct TextStyle {
    Fill fill = kWhite;
    double size = 0;  // 0: as large as the box allows.
    std::string family = "Quicksand,Noto Sans CJK SC";
    bool bold = true;
    Color outline{0, 0, 0, 0};
    double outlineWidth = 0.09;  // This and `drop` are fractions of the size.
    double drop = 0;             // How far the outline reaches down, as a solid shadow.
    Align align = Align::Centre;
    bool wrap = false;
    double bend = 0;  // How far the ends hang below the middle.
};

// Draws the text with its ink centred in the box, made smaller if it would not fit.
void drawText(Canvas& canvas, const Box& box, const std::string& text, const TextStyle& style);
// The width that the text needs in a box of that height.
double textWidth(const std::string& text, const TextStyle& style, double height);

// Draws one character of a bitmap font, on the baseline that all characters of that cell height share.
void drawCharacter(Canvas& canvas, const Box& cell, const std::string& character, const TextStyle& style);
double characterWidth(const std::string& character, const TextStyle& style, double height);

void drawEmoji(Canvas& canvas, const Box& box, const std::string& emoji);

// Applies the options that every lettered recipe shares: fs, font, outline, ow, align, bend, thin, wrap.
TextStyle readTextStyle(Args& args, TextStyle style);

}  // namespace qm::art
