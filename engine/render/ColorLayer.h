#pragma once

#include "engine/scene/Layer.h"

namespace qm {

// A layer filled with one colour. The colour's alpha becomes the node's opacity, so it can be faded.
class ColorLayer : public Layer {
public:
    // As large as the window.
    static RefPtr<ColorLayer> create(Color color);
    static RefPtr<ColorLayer> create(Color color, float width, float height);

    explicit ColorLayer(Color color);

    void draw(Renderer& renderer, const Transform& world) override;
};

}  // namespace qm
