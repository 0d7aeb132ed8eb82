/*
 * Turns shapes into quads as soon as they are asked for and keeps them in the node's coordinates;
 * drawing later just sends that list. Round shapes stretch the renderer's disc picture and solid
 * ones sample its middle, so both kinds share one texture.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"

namespace qm {
namespace {

// Every shape is cut from the renderer's disc, which gives lines smooth edges and keeps them in one batch.
constexpr Vec2 kInsideDisc{0.5f, 0.5f};

}  // namespace

RefPtr<DrawNode> DrawNode::create() {
    return makeRef<DrawNode>();
}

// The disc's radius is a fraction of its picture's side, so the quad is larger than the dot: were
// the fraction 0.4, a radius of 10 would need a side of 25.
void DrawNode::drawDot(Vec2 center, float radius, Color color) {
    const float side = radius / Renderer::kDiscRadius;
    quads_.push_back(makeQuad({center.x - side / 2, center.y - side / 2, side, side}, {0, 0, 1, 1}, Tint::of(color)));
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color color) {
    const float length = (to - from).length();
    if (length == 0) return drawDot(from, radius, color);

    const float pixel = 1 / Stage::getInstance()->pixelsPerUnit();
    if (radius < 2 * pixel) return drawHairline(from, to, radius, pixel, Tint::of(color));

    // Half the side of the disc's quad, laid along the line. The two ends show the halves of the
    // disc, and the strip between them stretches its centre column.
    const Vec2 along = (to - from) * (radius / Renderer::kDiscRadius / 2 / length);
    const Vec2 across{-along.y, along.x};
    const Tint tint = Tint::of(color);
    const auto strip = [&](Vec2 start, float startU, Vec2 end, float endU) {
        quads_.push_back({{{start - across, {startU, 0}, tint},
                           {end - across, {endU, 0}, tint},
                           {end + across, {endU, 1}, tint},
                           {start + across, {startU, 1}, tint}}});
    };
    strip(from - along, 0, from, 0.5f);
    strip(from, 0.5f, to, 0.5f);
    strip(to, 0.5f, to + along, 1);
}

// Shrunk this far the disc turns pale, so the line is a solid core whose sides fade out over one pixel.
void DrawNode::drawHairline(Vec2 from, Vec2 to, float radius, float pixel, Tint tint) {
    const Vec2 along = (to - from).normalized();
    const auto strip = [&](float inner, float outer, Tint outerTint) {
        const Vec2 across{-along.y, along.x};
        const Vec2 start = from - along * radius;
        const Vec2 end = to + along * radius;
        quads_.push_back({{{start + across * inner, kInsideDisc, tint},
                           {end + across * inner, kInsideDisc, tint},
                           {end + across * outer, kInsideDisc, outerTint},
                           {start + across * outer, kInsideDisc, outerTint}}});
    };
    // Half opacity falls on the true edge: with a radius of 1.5 and a pixel of 1 the core reaches
    // 1 and the fade runs on to 2. A radius under half a pixel leaves no core, just the two fades.
    const float core = std::max(radius - pixel / 2, 0.f);
    strip(-core, core, tint);
    strip(core, core + pixel, tint.faded(0));
    strip(-core, -core - pixel, tint.faded(0));
}

void DrawNode::drawSolidRect(const Rect& rect, Color color) {
    quads_.push_back(makeQuad(rect, {kInsideDisc, {}}, Tint::of(color)));
}

void DrawNode::drawSolidPolygon(const std::vector<Vec2>& corners, Color color) {
    const auto corner = [&](std::size_t i) {
        return Vertex{corners[std::min(i, corners.size() - 1)], kInsideDisc, Tint::of(color)};
    };
    // Two triangles at a time, fanned out from corner 0. Five corners give 0 1 2 3 and 0 3 4 4,
    // where the held index makes a triangle without area; fewer than three corners give nothing.
    for (std::size_t i = 1; i + 1 < corners.size(); i += 2) {
        quads_.push_back({corner(0), corner(i), corner(i + 1), corner(i + 2)});
    }
}

void DrawNode::draw(Renderer& renderer, const Transform& world) {
    const int opacity = displayedOpacity();
    if (opacity == 255) return renderer.draw(renderer.discTexture(), quads_, world, globalZ());
    // Fades copies, so the stored quads keep their tint and the fading does not add up from frame
    // to frame.
    for (Quad quad : quads_) {
        for (Vertex& vertex : quad) vertex.tint = vertex.tint.faded(opacity);
        renderer.draw(renderer.discTexture(), quad, world, globalZ());
    }
}

}  // namespace qm
