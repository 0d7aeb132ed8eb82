#pragma once

#include "bench/BareWindow.h"

namespace qm::bench {

// What the machine's GL needs for a plain 2D frame: two full-screen quads and 300 of 32 x 32 pixels, all textured,
// tinted and blended, in one call.
class ReferenceFrame {
public:
    ReferenceFrame();

    // Returns when the drawing has finished.
    void draw();

private:
    BareWindow window_;
    int vertexCount_ = 0;
};

}  // namespace qm::bench
