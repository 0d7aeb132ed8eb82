#include "question/elements/LineNode.h"

#include "engine/render/Renderer.h"

namespace qm::object {
namespace {

// Gives rules the weight of the symbol font's stems.
constexpr float kRadiusPerThickness = 0.7f;
// Anything finer fades away on a small screen.
constexpr float kLeastPixels = 1.5f;

}  // namespace

RefPtr<LineNode> LineNode::create(float length, float thickness, Color color, Direction direction) {
    return makeRef<LineNode>(length, thickness, color, direction);
}

LineNode::LineNode(float length, float thickness, Color color, Direction direction)
    : length_(length), thickness_(thickness), strokeColor_(color), direction_(direction) {
    setAnchor(direction == Direction::Horizontal ? anchor::kLeft : anchor::kBottom);
    setWidth(length);
}

void LineNode::setWidth(float length) {
    length_ = length;
    const float breadth = std::ceil(thickness_);
    setSize(direction_ == Direction::Horizontal ? Size{length, breadth} : Size{breadth, length});
    clear();
}

void LineNode::setStrokeColor(Color color) {
    strokeColor_ = color;
    clear();
}

// The stroke is made only now, when its size on the screen is known.
void LineNode::draw(Renderer& renderer, const Transform& world) {
    const float pixelsPerUnit = renderer.pixelsPerUnit() * std::hypot(world.a, world.b);
    if (length_ <= 0 || pixelsPerUnit <= 0) return;
    const float radius = std::max(kRadiusPerThickness * thickness_, kLeastPixels / 2 / pixelsPerUnit);
    if (isEmpty() || radius != drawnRadius_) {
        const Vec2 half = direction_ == Direction::Horizontal ? Vec2{length_ / 2, 0} : Vec2{0, length_ / 2};
        clear();
        drawSegment(center() - half, center() + half, radius, strokeColor_);
        drawnRadius_ = radius;
    }
    DrawNode::draw(renderer, world);
}

}  // namespace qm::object
