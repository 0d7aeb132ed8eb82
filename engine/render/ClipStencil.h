#pragma once

#include "engine/scene/Node.h"

namespace qm {

// A node whose children show only where its stencil would draw: on a picture's pixels that are not
// transparent, or inside a drawn shape. It nests eight deep, and clips drawing only, not touches.
class ClipStencil : public Node {
public:
    static RefPtr<ClipStencil> create(RefPtr<Node> stencil = nullptr);

    // The stencil is placed in this node's coordinates but is not its child, and runs no actions.
    // Without one no child shows.
    void setStencil(RefPtr<Node> stencil) { stencil_ = std::move(stencil); }
    Node* getStencil() const { return stencil_.get(); }

    // Stencil pixels count when their alpha (0 to 1) is above this; 0 unless set.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }

protected:
    void drawTree(Renderer& renderer, const Transform& world) override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 0;
};

}  // namespace qm
