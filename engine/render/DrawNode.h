#pragma once

#include <vector>

#include "engine/render/Quad.h"
#include "engine/scene/Node.h"

namespace qm {

// A node that keeps the shapes drawn on it, in its own coordinates, until it is cleared.
class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create();

    void drawDot(Vec2 center, float radius, Color color);
    // A line with round ends, 2 × radius thick.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color color);
    void drawSolidRect(const Rect& rect, Color color);
    // The corners of a convex polygon, in order.
    void drawSolidPolygon(const std::vector<Vec2>& corners, Color color);

    // Removes the shapes; children stay.
    void clear() { quads_.clear(); }
    bool isEmpty() const { return quads_.empty(); }

    void draw(Renderer& renderer, const Transform& world) override;

private:
    void drawHairline(Vec2 from, Vec2 to, float radius, float pixel, Tint tint);

    std::vector<Quad> quads_;
};

}  // namespace qm
