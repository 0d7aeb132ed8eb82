/*
 * Box arithmetic in frame pixels, used to tell which part of a frame a quad or a batch can touch.
 * Right and top edges are exclusive, and a box whose edges meet or cross is empty.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace qm {

PixelBox PixelBox::intersection(const PixelBox& other) const {
    return {std::max(left, other.left), std::max(bottom, other.bottom), std::min(right, other.right),
            std::min(top, other.top)};
}

PixelBox PixelBox::joined(const PixelBox& other) const {
    // An empty box must not stretch the other: a default one would pull the result down to the
    // frame's corner.
    if (isEmpty() || other.isEmpty()) return isEmpty() ? other : *this;
    return {std::min(left, other.left), std::min(bottom, other.bottom), std::max(right, other.right),
            std::max(top, other.top)};
}

PixelBox reachOf(const Quad& quad, const PixelBox& scissor) {
    PixelBox reach{scissor.right, scissor.top, scissor.left, scissor.bottom};
    for (const Vertex& corner : quad) {
        // Clamped before the cast, since converting a float beyond the range of int is undefined;
        // fmax also turns a NaN into the scissor's edge.
        const int x = static_cast<int>(std::fmin(std::fmax(corner.position.x, scissor.left), scissor.right));
        const int y = static_cast<int>(std::fmin(std::fmax(corner.position.y, scissor.bottom), scissor.top));
        reach = {std::min(reach.left, x), std::min(reach.bottom, y), std::max(reach.right, x + 1),
                 std::max(reach.top, y + 1)};
    }
    // A corner clamped to the right or top edge has reached one pixel past it.
    return reach.intersection(scissor);
}

PixelBox DrawList::reachOf(const Batch& batch) const {
    if (batch.state.operation == Operation::ClearStencil) return batch.state.scissor;
    PixelBox reach;
    for (const Quad& quad : quadsOf(batch)) reach = reach.joined(qm::reachOf(quad, batch.state.scissor));
    return reach;
}

}  // namespace qm
