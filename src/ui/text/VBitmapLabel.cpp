/*
 * Builds a row of sprites from a text: setText drops the earlier sprites, asks frameNames for the
 * names and lays out the glyphs it finds from left to right. Mode, spacing and background are
 * merely stored until that pass reads them.
 */
#include "ui/text/VBitmapLabel.h"

#include "base/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"
#include "engine/text/Utf8.h"

namespace qm {

RefPtr<VBitmapLabel> VBitmapLabel::create(const std::string& font, Size cell) {
    return makeRef<VBitmapLabel>(font, cell);
}

RefPtr<VBitmapLabel> VBitmapLabel::createUtf8(const std::string& font, const std::string& text) {
    auto label = create(font);
    label->setUtf8Enable(true);
    label->setText(text);
    return label;
}

VBitmapLabel::VBitmapLabel(std::string font, Size cell) : font_(std::move(font)), cell_(cell) {
    setAnchor(anchor::kCenter);
    setCascadeOpacity(true);
}

void VBitmapLabel::setBackground(const std::string& frame, Vec2 offset) {
    backgroundFrame_ = frame;
    backgroundOffset_ = offset;
}

std::vector<std::string> VBitmapLabel::frameNames() const {
    std::vector<std::string> names;
    if (utf8_) {
        for (const char32_t code : decodeUtf8(text_)) names.push_back(format("%s_%04x.png", font_, unsigned{code}));
    } else {
        // Printed as a signed number, so a byte from 0x80 up gives a negative name: 0xE4 becomes
        // -28.
        for (const char byte : text_) names.push_back(format("%s_%d.png", font_, static_cast<signed char>(byte)));
    }
    return names;
}

void VBitmapLabel::setText(const std::string& text) {
    text_ = text;
    removeAllChildren();
    if (text.empty() && !utf8_) return;

    float x = spacing_;
    float lineHeight = text.empty() ? 0 : cell_.height;
    for (const std::string& name : frameNames()) {
        const auto glyph = Sprite::createWithFrameName(name);
        if (!glyph) continue;
        const float glyphWidth = cell_.width != 0 ? cell_.width : glyph->width();
        // Without a cell height the first glyph found sets the row's height, and later ones are
        // centred on it.
        if (lineHeight == 0) lineHeight = glyph->height();
        const Vec2 middle{x + glyphWidth / 2, lineHeight / 2};
        put(Sprite::createWithFrameName(backgroundFrame_)).at(middle + backgroundOffset_).in(this);
        put(glyph).at(middle).in(this);
        // Two glyphs 10 wide with a spacing of 2 start at 2 and 14 and make the row 26 wide.
        x += glyphWidth + spacing_;
    }
    setSize({x, lineHeight});
}

}  // namespace qm
