/*
 * Draws the part of a sprite frame that a percentage uncovers, a bar as one rectangle and a dial
 * as triangles around the centre. Both are laid out in fractions of the picture from its bottom
 * left, and `vertexAt` turns each fraction into a position and the matching texture point, so the
 * picture is cropped, not squeezed.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"

namespace qm {
namespace {

RefPtr<ProgressTimer> createTimer(const std::string& frameName, ProgressTimer::Type type) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getFrame(frameName);
    if (!frame) return nullptr;
    return makeRef<ProgressTimer>(frame, type);
}

// Where a clock hand, `turns` after twelve o'clock, leaves the unit square.
Vec2 pointOnRim(float turns) {
    const float angle = turns * 2 * std::numbers::pi_v<float>;
    const Vec2 hand{std::sin(angle), std::cos(angle)};
    // Dividing by the larger component stretches the hand until it meets a side. At 0.125 turns
    // both are about 0.707, which gives the corner (1, 1).
    return Vec2{0.5f, 0.5f} + hand * (0.5f / std::max(std::abs(hand.x), std::abs(hand.y)));
}

}  // namespace

RefPtr<ProgressTimer> ProgressTimer::createBar(const std::string& frameName) {
    return createTimer(frameName, Type::Bar);
}

RefPtr<ProgressTimer> ProgressTimer::createRadial(const std::string& frameName) {
    return createTimer(frameName, Type::Radial);
}

ProgressTimer::ProgressTimer(RefPtr<SpriteFrame> frame, Type type) : frame_(std::move(frame)), type_(type) {
    setAnchor(anchor::kCenter);
    setSize(frame_->getSize());
}

void ProgressTimer::setPercentage(float percentage) {
    // Not-a-number fails the comparison and becomes 0; `std::min` alone would let it through.
    percentage_ = percentage > 0 ? std::min(percentage, 100.f) : 0;
}

void ProgressTimer::draw(Renderer& renderer, const Transform& world) {
    if (type_ == Type::Bar) {
        drawBar(renderer, world);
    } else {
        drawRadial(renderer, world);
    }
}

Vertex ProgressTimer::vertexAt(Vec2 fraction) const {
    const Size size = this->size();
    const Rect& area = frame_->getTextureArea();
    return {{fraction.x * size.width, fraction.y * size.height},
            {area.x + fraction.x * area.width, area.top() - fraction.y * area.height},
            Tint::of(displayedColor())};
}

void ProgressTimer::drawBar(Renderer& renderer, const Transform& world) const {
    // At 25 % with the default rate (1, 0) the extent is (0.25, 1). A midpoint x of 0 then spans 0
    // to 0.25, and one of 0.5 spans 0.375 to 0.625.
    const Vec2 extent = Vec2{1, 1} - changeRate_ * (1 - percentage_ / 100);
    const Vec2 low{midpoint_.x * (1 - extent.x), midpoint_.y * (1 - extent.y)};
    const Vec2 high = low + extent;
    const Quad bar{vertexAt(low), vertexAt({high.x, low.y}), vertexAt(high), vertexAt({low.x, high.y})};
    renderer.draw(frame_->getTexture(), bar, world, globalZ());
}

// One triangle for each eighth of a turn, within which the rim is straight.
void ProgressTimer::drawRadial(Renderer& renderer, const Transform& world) const {
    constexpr float kEighth = 0.125f;
    const float turns = percentage_ / 100;
    // At 30 % this draws three wedges, the last cut short at 0.3 turns; at 0 % it draws none.
    for (int eighth = 0; eighth * kEighth < turns; ++eighth) {
        const Vertex end = vertexAt(pointOnRim(std::min((eighth + 1) * kEighth, turns)));
        const Quad wedge{vertexAt({0.5f, 0.5f}), vertexAt(pointOnRim(eighth * kEighth)), end, end};
        renderer.draw(frame_->getTexture(), wedge, world, globalZ());
    }
}

}  // namespace qm
