/*
 * Draws the stencil node between beginStencil and endStencil, then the children unless all is
 * clipped, and pops the clip in both cases; without a stencil, nothing is drawn.
 */
#include "engine/render/ClipStencil.h"

#include "engine/render/Renderer.h"

namespace qm {

RefPtr<ClipStencil> ClipStencil::create(RefPtr<Node> stencil) {
    auto clip = makeRef<ClipStencil>();
    clip->setStencil(std::move(stencil));
    return clip;
}

void ClipStencil::drawTree(Renderer& renderer, const Transform& world) {
    if (!stencil_) return;
    renderer.beginStencil(alphaThreshold_);
    stencil_->visit(renderer, world);
    renderer.endStencil();
    if (!renderer.isAllClipped()) Node::drawTree(renderer, world);
    renderer.popClip();
}

}  // namespace qm
