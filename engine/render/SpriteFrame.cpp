#include "engine/render/SpriteFrame.h"

#include "engine/scene/Stage.h"

namespace qm {

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture> texture) {
    if (!texture) return nullptr;
    const Rect whole(0, 0, texture->getPixelsWide(), texture->getPixelsHigh());
    return create(std::move(texture), whole, Stage::getInstance()->contentScale());
}

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture> texture, const Rect& pixels, float pixelsPerUnit) {
    if (!texture) return nullptr;
    return makeRef<SpriteFrame>(std::move(texture), pixels, pixelsPerUnit);
}

SpriteFrame::SpriteFrame(RefPtr<Texture> texture, const Rect& pixels, float pixelsPerUnit)
    : texture_(std::move(texture)), size_(pixels.width / pixelsPerUnit, pixels.height / pixelsPerUnit) {
    // From the middle of the first pixel to the middle of the last, so that the neighbours on the sheet
    // never bleed in and pictures laid edge to edge show no seam.
    const float wide = texture_->getPixelsWide();
    const float high = texture_->getPixelsHigh();
    area_ = {(pixels.x + 0.5f) / wide, (pixels.y + 0.5f) / high, (pixels.width - 1) / wide, (pixels.height - 1) / high};
}

Rect SpriteFrame::textureAreaOf(const Rect& part) const {
    const float perUnitX = area_.width / size_.width;
    const float perUnitY = area_.height / size_.height;
    return {area_.x + part.x * perUnitX, area_.top() - part.top() * perUnitY, part.width * perUnitX,
            part.height * perUnitY};
}

}  // namespace qm
