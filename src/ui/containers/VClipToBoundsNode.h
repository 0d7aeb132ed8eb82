#pragma once

#include "engine/render/ClipRect.h"

namespace qm {

// Shows its children only inside its own rectangle, while `clipping` is set. Buttons take no touch on the part of them
// that it hides.
class VClipToBoundsNode : public ClipRect {
public:
    static RefPtr<VClipToBoundsNode> create(Size size = {}) {
        auto node = makeRef<VClipToBoundsNode>();
        node->setSize(size);
        return node;
    }

    bool clipsChildren() const override { return clipping; }
};

}  // namespace qm
