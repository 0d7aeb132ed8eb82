/*
 * Makes a left brace of the requested height in one of two ways, chosen by comparing that height
 * with the font size: a short one is a stretched glyph, a taller one is drawn as strokes. Both set
 * the element's size themselves.
 */
#include "question/elements/Bracket.h"

#include <numbers>

#include "engine/render/DrawNode.h"
#include "engine/scene/Put.h"
#include "question/Parser.h"
#include "question/elements/Glyphs.h"

namespace qm::object {

namespace {

// In the brace's own font size.
constexpr float kDrawnFrom = 1.8f;
constexpr float kTallest = 18;

}  // namespace

Element Bracket::create(Parser* parser, StyleFlags flags, float height) {
    return makeRef<Bracket>(parser, flags, height);
}

Bracket::Bracket(Parser* parser, StyleFlags flags, float height) : OObject(parser, flags | kLargeScale, "bracket") {
    // At font size 100 the glyph serves below 180 and strokes serve from 180 to just under 1800;
    // from there on neither runs.
    if (height < kDrawnFrom * fontSize()) {
        stretchOneGlyph(height);
    } else if (height < kTallest * fontSize()) {
        drawStrokes(height);
    }
}

void Bracket::stretchOneGlyph(float height) {
    auto* glyph = adopt(parser()->createLabel("{", flags()));
    const Rect ink = glyph->getInkBounds();
    // Keeping the ink's own x and width stretches the glyph only vertically. A height of 200 puts
    // the ink between 10 and 190.
    fitInk(*glyph, {ink.x, 0.05f * height, ink.width, 0.9f * height});
    setSize({glyph->width(), height});
}

// The font's brace pieces do not meet, so a tall brace is drawn: two stems, each curling out at both ends.
void Bracket::drawStrokes(float height) {
    constexpr int kCurlSteps = 8;
    setSize({0.5f * fontSize(), height});
    const Vec2 curl{0.16f * fontSize(), 0.24f * fontSize()};
    const float radius = 0.7f * parser()->getLineWidth(flags());
    const float reach = height / 2 - 0.08f * fontSize();

    auto* pen = put(DrawNode::create()).named("strokes").at(center()).in(this);
    // Coordinates are relative to the centre, and side mirrors the upper half into the lower. At
    // font size 100 and height 400, the upper stem runs from 24 to 168 and its outer curl ends at
    // 192.
    for (const float side : {1.f, -1.f}) {
        pen->drawSegment({0, side * curl.y}, {0, side * (reach - curl.y)}, radius, parser()->color());
        // From the stem towards a point, thinning as a nib would.
        const auto drawCurl = [&](Vec2 start, Vec2 extent) {
            Vec2 from = start;
            for (int step = 1; step <= kCurlSteps; ++step) {
                const float share = static_cast<float>(step) / kCurlSteps;
                const float angle = share * std::numbers::pi_v<float> / 2;
                // A quarter turn that leaves the stem vertically and ends level: halfway, about
                // 0.29 of the width and 0.71 of the height are covered.
                const Vec2 to = start + Vec2{extent.x * (1 - std::cos(angle)), extent.y * std::sin(angle)};
                pen->drawSegment(std::exchange(from, to), to, radius * (1 - 0.3f * share), parser()->color());
            }
        };
        drawCurl({0, side * (reach - curl.y)}, {curl.x, side * curl.y});
        // Both inner curls end at the same point, left of the stems at mid-height, and form the
        // brace's tip.
        drawCurl({0, side * curl.y}, {-curl.x, -side * curl.y});
    }
}

}  // namespace qm::object
