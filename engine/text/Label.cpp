/*
 * Keeps a text with its style and turns it into glyphs on screen in two stages. Changes to the
 * text, font, size, box, alignment or line height lay the text out again at once, which also sets
 * the node's size; colours, outline and shadow are only stored, to be read when drawing. Drawing
 * walks the stored glyphs once per pass, for the shadow, the outline and the fill, and takes their
 * pictures from the shared atlas.
 */
#include "engine/text/Label.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/text/Fonts.h"
#include "engine/text/GlyphAtlas.h"

namespace qm {
namespace {

// Glyphs are drawn for a few steps of scale only, so that a growing label does not flood the atlas.
float scaleStep(const Transform& world) {
    const float scale = std::max(std::hypot(world.a, world.b), std::hypot(world.c, world.d));
    // Negated so that a NaN scale gives 1 as well.
    if (!(scale < 0.72f || scale > 1.2f)) return 1;
    // Rounds up to a half power of two: 1.3 gives about 1.41 and 1.5 gives 2. A scale of 0 ends at
    // 0.25.
    return std::max(std::exp2(std::ceil(2 * std::log2(scale)) / 2), 0.25f);
}

bool onlyMoves(const Transform& world) {
    return world.a == 1 && world.b == 0 && world.c == 0 && world.d == 1;
}

}  // namespace

struct Label::Pass {
    Color color;
    float outline = 0;
    Vec2 offset;
    bool keepsEmojiColors = false;
};

RefPtr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return makeRef<Label>(text, fontName, fontSize);
}

Label::Label(std::string text, std::string fontName, float fontSize)
    : text_(std::move(text)), fontName_(std::move(fontName)) {
    setAnchor(anchor::kCenter);
    style_.face = Fonts::typefaceNamed(fontName_);
    setFontSize(fontSize);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layOut();
}

void Label::setFontName(const std::string& name) {
    fontName_ = name;
    style_.face = Fonts::typefaceNamed(name);
    layOut();
}

void Label::setFontSize(float size) {
    // Negative, infinite and NaN sizes all become 0 before they can reach the layout.
    style_.fontSize = size > 0 && std::isfinite(size) ? size : 0;
    layOut();
}

void Label::setDimensions(float width, float height) {
    style_.box = {width, height};
    layOut();
}

void Label::setAlignment(TextAlign horizontal, VerticalAlign vertical) {
    style_.align = horizontal;
    style_.verticalAlign = vertical;
    layOut();
}

void Label::setLineHeight(float height) {
    style_.lineHeight = height;
    layOut();
}

void Label::enableOutline(Color color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width;
}

void Label::enableShadow(Color color, Vec2 offset) {
    shadowColor_ = color;
    shadowOffset_ = offset;
}

void Label::layOut() {
    layout_ = layOutText(text_, style_);
    setSize(layout_.size);
}

Rect Label::getInkBounds() const {
    Rect all;
    for (const auto& glyph : layout_.glyphs) {
        const Rect ems = Fonts::getInstance()->ink(glyph.id);
        const Rect ink{glyph.pen + ems.origin() * style_.fontSize, ems.size() * style_.fontSize};
        if (all.empty()) all = ink;
        const Vec2 low{std::min(all.x, ink.x), std::min(all.y, ink.y)};
        all = {low, Size{std::max(all.right(), ink.right()) - low.x, std::max(all.top(), ink.top()) - low.y}};
    }
    return all;
}

void Label::draw(Renderer& renderer, const Transform& world) {
    // Glyphs, outline and shadow may stick out of the content box, so the visibility test uses a
    // box one font size larger on each side.
    const Rect reach = Rect{{}, layout_.size}.grown(style_.fontSize);
    if (displayedOpacity() == 0 || !renderer.isVisible(reach, world, globalZ())) return;
    // Passes run from back to front. The shadow takes the outline's width, so it matches the shape
    // of the outlined text.
    if (shadowColor_.a > 0) drawPass(renderer, world, {shadowColor_, outlineWidth_, shadowOffset_});
    if (outlineWidth_ > 0) drawPass(renderer, world, {outlineColor_, outlineWidth_});
    drawPass(renderer, world, {.color = textColor_, .keepsEmojiColors = true});
}

void Label::drawPass(Renderer& renderer, const Transform& world, const Pass& pass) const {
    // The cap keeps font size times this factor within the atlas's largest glyph size.
    const float pixelsPerUnit =
        std::min(renderer.pixelsPerUnit() * scaleStep(world), GlyphAtlas::kLargestPixelsPerEm / style_.fontSize);
    const Color color = pass.color * displayedColor();
    const Tint tint = Tint::of(color);
    // White leaves the emoji's own colours alone while the alpha still fades them; the other
    // passes tint them flat.
    const Tint emojiTint = pass.keepsEmojiColors ? Tint::of(kWhite, color.a) : tint;
    const bool snaps = onlyMoves(world);
    const Vec2 origin{world.tx, world.ty};

    auto* atlas = GlyphAtlas::getInstance();
    for (const auto& glyph : layout_.glyphs) {
        const auto& entry = atlas->find(glyph.id, style_.fontSize * pixelsPerUnit, pass.outline * pixelsPerUnit);
        if (!entry.page) continue;
        Vec2 pen = glyph.pen + pass.offset;
        // Snapping happens in world space, then the origin comes off again because the draw call
        // applies `world` itself.
        if (snaps) pen = renderer.snapToPixel(origin + pen) - origin;
        // Atlas boxes are in pixels; dividing by the same factor that requested them keeps the
        // drawn size independent of the scale step.
        const Rect box{pen + entry.box.origin() / pixelsPerUnit, entry.box.size() / pixelsPerUnit};
        renderer.draw(entry.page, makeQuad(box, entry.area, glyph.id.face == Typeface::Emoji ? emojiTint : tint), world,
                      globalZ());
    }
}

}  // namespace qm
