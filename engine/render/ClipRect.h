#pragma once

#include "engine/scene/Node.h"

namespace qm {

// A node whose children show only inside its content rectangle (its upright bounding box on screen,
// when rotated). It nests.
class ClipRect : public Node {
public:
    static RefPtr<ClipRect> create(const Size& size = {});

    // While false it draws like a plain node.
    bool clipping = true;

    bool clipsChildren() const override { return clipping; }

protected:
    void drawTree(Renderer& renderer, const Transform& world) override;
};

}  // namespace qm
