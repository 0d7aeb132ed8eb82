/*
 * Builds plain, bitmap-font and rich-text labels and wraps them in placements, and formats clock
 * times and amounts as text. The two bitmap variants share one helper and differ only in the UTF-8
 * flag.
 */
#include "ui/screen/Texts.h"

#include <algorithm>

namespace qm {
namespace {

RefPtr<Label> makeLabel(const std::string& text, const char* font, float size, Color color) {
    auto label = Label::create(text, font, size);
    label->setTextColor(color);
    return label;
}

RefPtr<VBitmapLabel> makeBitmapLabel(const std::string& font, const std::string& text, float spacing, bool utf8) {
    auto label = VBitmapLabel::create(font);
    // The mode tells how the text is split into frames, so it is set before the text.
    label->setUtf8Enable(utf8);
    label->setSpace(spacing);
    label->setText(text);
    return label;
}

}  // namespace

Placement<Label> putLabel(const std::string& text, float size, Color color) {
    return put(makeLabel(text, kRegularFont, size, color));
}

Placement<Label> putBoldLabel(const std::string& text, float size, Color color) {
    return put(makeLabel(text, kBoldFont, size, color));
}

Placement<Label> putParagraph(const std::string& text, float size, float width, TextAlign align, Color color,
                              const char* font) {
    auto label = makeLabel(text, font, size, color);
    // Gives the label its wrapping width, within which the alignment then places the lines.
    label->setDimensions(width);
    label->setAlignment(align);
    return put(label);
}

Placement<VBitmapLabel> putBitmapText(const std::string& font, const std::string& text, float spacing) {
    return put(makeBitmapLabel(font, text, spacing, true));
}

Placement<VBitmapLabel> putBitmapDigits(const std::string& font, const std::string& text, float spacing) {
    return put(makeBitmapLabel(font, text, spacing, false));
}

Placement<VHtml> putRichText(const std::string& markup, float width, bool shrinkToFit) {
    return put(VHtml::create(markup, width, shrinkToFit));
}

std::string formatClock(int seconds) {
    // Without the clamp, -5 seconds would print as "00:-5", because division and remainder round
    // toward zero. Hours are not split off: 3725 seconds give "62:05".
    seconds = std::max(seconds, 0);
    return format("%02d:%02d", seconds / 60, seconds % 60);
}

std::string formatMoney(double yuan) {
    return format("%.2f", yuan);
}

}  // namespace qm
