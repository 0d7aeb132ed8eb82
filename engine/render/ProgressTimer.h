#pragma once

#include <string>

#include "engine/render/Quad.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace qm {

// Shows a percentage of a picture, as a bar or as a clock face. Anchored at its centre, of the
// frame's size, and at 0 % to begin with.
class ProgressTimer : public Node {
public:
    enum class Type { Bar, Radial };

    // Fills from left to right unless told otherwise. Null when the frame is missing.
    static RefPtr<ProgressTimer> createBar(const std::string& frameName);
    // Sweeps clockwise from twelve o'clock. Null when the frame is missing.
    static RefPtr<ProgressTimer> createRadial(const std::string& frameName);

    ProgressTimer(RefPtr<SpriteFrame> frame, Type type);

    // Clamped to 0..100; not-a-number counts as 0.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

    // Where a bar grows from, in fractions of the picture: (0, 0.5) is the left edge.
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    // Which axes of a bar follow the percentage: (1, 0) the width, (0, 1) the height.
    void setBarChangeRate(Vec2 rate) { changeRate_ = rate; }

    void draw(Renderer& renderer, const Transform& world) override;

private:
    Vertex vertexAt(Vec2 fraction) const;
    void drawBar(Renderer& renderer, const Transform& world) const;
    void drawRadial(Renderer& renderer, const Transform& world) const;

    RefPtr<SpriteFrame> frame_;
    Type type_;
    float percentage_ = 0;
    Vec2 midpoint_{0, 0.5f};
    Vec2 changeRate_{1, 0};
};

}  // namespace qm
