#include "question/elements/Bracket.h"

#include "engine/scene/Put.h"
#include "question/Parser.h"
#include "question/elements/Glyphs.h"
#include "question/elements/LineNode.h"

namespace qm::object {

namespace {

// In the brace's own font size.
constexpr float kAssembledFrom = 1.8f;
constexpr float kTallest = 18;

}  // namespace

Element Bracket::create(Parser* parser, StyleFlags flags, float height) {
    return makeRef<Bracket>(parser, flags, height);
}

Bracket::Bracket(Parser* parser, StyleFlags flags, float height) : OObject(parser, flags | kLargeScale, "bracket") {
    if (height < kAssembledFrom * fontSize()) {
        stretchOneGlyph(height);
    } else if (height < kTallest * fontSize()) {
        assemble(height);
    }
}

void Bracket::stretchOneGlyph(float height) {
    auto* glyph = adopt(parser()->createLabel("{", flags()));
    const Rect ink = glyph->getInkBounds();
    fitInk(*glyph, {ink.x, 0.05f * height, ink.width, 0.9f * height});
    setSize({glyph->width(), height});
}

void Bracket::assemble(float height) {
    const float hook = 0.45f * fontSize();
    const float cusp = 0.8f * fontSize();
    const float margin = 0.08f * fontSize();
    const auto addPiece = [this](const char* text, float y, float pieceHeight) {
        auto* glyph = adopt(parser()->createLabel(text, flags()));
        const Rect ink = glyph->getInkBounds();
        fitInk(*glyph, {ink.x, y, ink.width, pieceHeight});
        return glyph;
    };
    const Rect top = addPiece("⎧", height - margin - hook, hook)->getInkBounds();
    const Label* middle = addPiece("⎨", (height - cusp) / 2, cusp);
    addPiece("⎩", margin, hook);

    // The hooks and the cusp have only the stem in common, which tells where it runs and how thick it is.
    const float stem = middle->getInkBounds().right() - top.x;
    const float length = (height - cusp) / 2 - hook - margin;
    auto* stems = adopt(DrawNode::create());
    for (const float y : {margin + hook, (height + cusp) / 2}) {
        stems->drawSegment({top.x + stem / 2, y}, {top.x + stem / 2, y + length}, stem / 2, parser()->color());
    }
    setSize({middle->width(), height});
}

}  // namespace qm::object
