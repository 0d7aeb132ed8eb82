#include "question/elements/LineNode.h"

namespace qm::object {

RefPtr<LineNode> LineNode::create(float length, float thickness, Color color, Direction direction) {
    return makeRef<LineNode>(length, thickness, color, direction);
}

LineNode::LineNode(float length, float thickness, Color color, Direction direction)
    : length_(length), thickness_(thickness), strokeColor_(color), direction_(direction) {
    setAnchor(direction == Direction::Horizontal ? anchor::kLeft : anchor::kBottom);
    redraw();
}

void LineNode::setWidth(float length) {
    length_ = length;
    redraw();
}

void LineNode::setStrokeColor(Color color) {
    strokeColor_ = color;
    redraw();
}

void LineNode::redraw() {
    const bool horizontal = direction_ == Direction::Horizontal;
    const float breadth = std::ceil(thickness_);
    setSize(horizontal ? Size{length_, breadth} : Size{breadth, length_});
    clear();
    if (length_ <= 0) return;
    const Vec2 start = horizontal ? Vec2{0, breadth / 2} : Vec2{breadth / 2, 0};
    drawSegment(start, start + (horizontal ? Vec2{length_, 0} : Vec2{0, length_}), thickness_ * 0.6f, strokeColor_);
}

}  // namespace qm::object
