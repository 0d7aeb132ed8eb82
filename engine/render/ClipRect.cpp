/*
 * Draws the children between pushScissor and popClip; the pop must also run when everything is
 * clipped and the children are skipped, to keep the two paired.
 */
#include "engine/render/ClipRect.h"

#include "engine/render/Renderer.h"

namespace qm {

RefPtr<ClipRect> ClipRect::create(const Size& size) {
    auto clip = makeRef<ClipRect>();
    clip->setSize(size);
    return clip;
}

void ClipRect::drawTree(Renderer& renderer, const Transform& world) {
    if (!clipping) return Node::drawTree(renderer, world);
    renderer.pushScissor({{}, size()}, world);
    if (!renderer.isAllClipped()) Node::drawTree(renderer, world);
    renderer.popClip();
}

}  // namespace qm
