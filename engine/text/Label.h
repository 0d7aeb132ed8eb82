#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"

namespace qm {

// UTF-8 text, white and anchored at its centre unless set otherwise. Its content size follows every
// change at once. A line is 1.2 × the font size high, in every font.
//
// A font name containing "Symbola" selects the symbol face, one containing "Bold" the bold Chinese
// face, and any other the regular one. Characters that a face lacks come from the others or from
// the colour emoji.
class Label : public Node {
public:
    static RefPtr<Label> create(const std::string& text, const std::string& fontName, float fontSize);

    Label(std::string text, std::string fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }

    // Wraps at the width and takes it as its own; 0 is as wide as the text. Likewise the height, where
    // lines that do not fit are left out (never the first).
    void setDimensions(float width, float height = 0);
    void setAlignment(TextAlign horizontal, VerticalAlign vertical = VerticalAlign::Top);
    // 0 restores the natural height.
    void setLineHeight(float height);

    void setTextColor(Color color) { textColor_ = color; }
    Color getTextColor() const { return textColor_; }
    // Outline and shadow reach beyond the content size without changing it.
    void enableOutline(Color color, float width);
    void enableShadow(Color color = {0, 0, 0, 255}, Vec2 offset = {2, -2});

    int getLineCount() const { return layout_.lineCount; }
    // The height of the first line's baseline above the label's bottom edge.
    float getBaseline() const { return layout_.firstBaseline; }
    // The box that the glyphs really fill, in the label's own space.
    Rect getInkBounds() const;

    std::string visibleText() const override { return text_; }
    void draw(Renderer& renderer, const Transform& world) override;

private:
    struct Pass;

    void layOut();
    void drawPass(Renderer& renderer, const Transform& world, const Pass& pass) const;

    std::string text_;
    std::string fontName_;
    TextStyle style_;
    TextLayout layout_;
    Color textColor_{255, 255, 255, 255};
    Color outlineColor_{0, 0, 0, 0};
    float outlineWidth_ = 0;
    Color shadowColor_{0, 0, 0, 0};
    Vec2 shadowOffset_;
};

}  // namespace qm
