#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace qm {

// Text drawn as a row of sprite frames, one a character, placed by its centre. The frames are named "FONT_55.png" (the
// byte in decimal) or, in UTF-8 mode, "FONT_4e2d.png" (the code point in hex). A character without one is skipped.
class VBitmapLabel : public Node {
public:
    // A cell width or height of 0 stands for the glyph's own.
    static RefPtr<VBitmapLabel> create(const std::string& font, Size cell = {});
    // A label in UTF-8 mode that already shows its text.
    static RefPtr<VBitmapLabel> createUtf8(const std::string& font, const std::string& text);

    VBitmapLabel(std::string font, Size cell);

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }

    // These three take effect at the next setText.
    void setUtf8Enable(bool enable) { utf8_ = enable; }
    // The gap between glyphs and at both ends; may be negative.
    void setSpace(float spacing) { spacing_ = spacing; }
    // A frame drawn behind every glyph.
    void setBackground(const std::string& frame, Vec2 offset = {});

    std::string visibleText() const override { return text_; }

private:
    std::vector<std::string> frameNames() const;

    std::string text_;
    std::string font_;
    Size cell_;
    std::string backgroundFrame_;
    Vec2 backgroundOffset_;
    bool utf8_ = false;
    float spacing_ = 0;
};

}  // namespace qm
