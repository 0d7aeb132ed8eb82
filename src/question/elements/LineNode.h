#pragma once

#include "engine/render/DrawNode.h"

namespace qm::object {

// A straight stroke, anchored at the middle of its left end, or of its bottom end when it is vertical.
class LineNode : public DrawNode {
public:
    enum class Direction { Horizontal = 0, Vertical = 1 };

    static RefPtr<LineNode> create(float length, float thickness, Color color,
                                   Direction direction = Direction::Horizontal);
    LineNode(float length, float thickness, Color color, Direction direction);

    // Sets the length.
    void setWidth(float length);
    void setStrokeColor(Color color);
    Color strokeColor() const { return strokeColor_; }

    void draw(Renderer& renderer, const Transform& world) override;

private:
    float length_;
    float thickness_;
    Color strokeColor_;
    Direction direction_;
    float drawnRadius_ = 0;
};

}  // namespace qm::object
