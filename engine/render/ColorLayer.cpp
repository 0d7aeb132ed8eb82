/*
 * Paints a layer's own rectangle as one quad without a texture; colour and size are read at each
 * draw, so later changes to either show without anything being rebuilt.
 */
#include "engine/render/ColorLayer.h"

#include "engine/render/Renderer.h"

namespace qm {

RefPtr<ColorLayer> ColorLayer::create(Color color) {
    return makeRef<ColorLayer>(color);
}

RefPtr<ColorLayer> ColorLayer::create(Color color, float width, float height) {
    auto layer = create(color);
    layer->setSize({width, height});
    return layer;
}

ColorLayer::ColorLayer(Color color) {
    setColor(color);
    setOpacity(color.a);
}

void ColorLayer::draw(Renderer& renderer, const Transform& world) {
    renderer.draw(nullptr, makeQuad({{}, size()}, {}, Tint::of(displayedColor())), world, globalZ());
}

}  // namespace qm
