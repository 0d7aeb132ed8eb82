#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace qm {

class SpriteFrame;

// A strip of copies of one frame, placed by its centre: a tall frame repeats sideways, any other upwards.
class VTiledBackground : public Node {
public:
    // Across the strip, 0 stands for the frame's own measure. A missing frame gives an empty node.
    static RefPtr<VTiledBackground> create(float width, float height, const std::string& frame);

    bool init(float width, float height, const std::string& frame);

private:
    void tileSideways(SpriteFrame* tile, Size area);
    void tileUpwards(SpriteFrame* tile, Size area);
};

}  // namespace qm
