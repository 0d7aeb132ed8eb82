/*
 * Shows a SpriteFrame as one textured quad. The factories that take a name, a file or a frame all
 * end in `createWithFrame`, so a failed lookup gives a null sprite, not an empty one. A frame sets
 * the size when it is given, and `draw` lays its texture area over whatever size the node has by
 * then.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace qm {

RefPtr<Sprite> Sprite::create() {
    return makeRef<Sprite>();
}

RefPtr<Sprite> Sprite::createWithFrameName(const std::string& name) {
    return createWithFrame(SpriteFrameCache::getInstance()->getFrame(name));
}

RefPtr<Sprite> Sprite::createWithFile(const std::string& file) {
    auto sprite = tryFile(file);
    if (!sprite) SpriteFrameCache::getInstance()->reportMissing(file);
    return sprite;
}

RefPtr<Sprite> Sprite::tryFrameName(const std::string& name) {
    return createWithFrame(SpriteFrameCache::getInstance()->findFrame(name));
}

RefPtr<Sprite> Sprite::tryFile(const std::string& file) {
    return createWithFrame(SpriteFrame::create(TextureCache::getInstance()->addImage(file)));
}

RefPtr<Sprite> Sprite::createWithFrame(RefPtr<SpriteFrame> frame) {
    if (!frame) return nullptr;
    auto sprite = create();
    sprite->setSpriteFrame(std::move(frame));
    return sprite;
}

Sprite::Sprite() {
    setAnchor(anchor::kCenter);
}

void Sprite::setSpriteFrame(RefPtr<SpriteFrame> frame) {
    frame_ = std::move(frame);
    // A null frame leaves the old size in place; a new one overrides a size set by hand.
    if (frame_) setSize(frame_->getSize());
}

bool Sprite::setFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getFrame(name);
    if (frame) setSpriteFrame(frame);
    return frame != nullptr;
}

std::string Sprite::getFrameName() const {
    return frame_ ? frame_->getName() : std::string();
}

void Sprite::draw(Renderer& renderer, const Transform& world) {
    if (!frame_) return;
    Rect area = frame_->getTextureArea();
    // A flip starts at the far edge and runs back over the same texels: x 0.25 and width 0.5
    // become x 0.75 and width -0.5.
    if (flippedX_) {
        area.x += area.width;
        area.width *= -1;
    }
    if (flippedY_) {
        area.y += area.height;
        area.height *= -1;
    }
    renderer.draw(frame_->getTexture(), makeQuad({{}, size()}, area, Tint::of(displayedColor())), world, globalZ());
}

}  // namespace qm
