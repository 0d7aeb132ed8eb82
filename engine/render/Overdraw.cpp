/*
 * Goes through a draw list from the front to the back and drops or cuts quads that cannot be seen.
 * A grid of cells, shared by all batches, records where nothing further back can show; opaque
 * quads settle cells and later quads skip them. This works only in that order, so quads and
 * batches are gathered backwards and turned round again at the end. Quads that are small, tilted
 * or unevenly tinted are not cut and settle nothing.
 */
#include "engine/render/Overdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qm {
namespace {

using Batch = DrawList::Batch;
using Opacity = OpacityMap::Opacity;
using Operation = DrawList::Operation;

// The frame is judged in squares of this many pixels a side.
constexpr int kCell = 16;
// A smaller quad is kept or dropped whole.
constexpr int kLeastPixelsToCut = 64 * 64;

// Rounds outwards, with right and top exclusive: pixels 5 to 33 touch cells 0 up to 3, as (33 +
// 15) / 16 is 3.
PixelBox cellsTouching(const PixelBox& box) {
    return {box.left / kCell, box.bottom / kCell, (box.right + kCell - 1) / kCell, (box.top + kCell - 1) / kCell};
}

PixelBox pixelsOf(const PixelBox& cells) {
    return {cells.left * kCell, cells.bottom * kCell, cells.right * kCell, cells.top * kCell};
}

// An upright rectangle of one tint, whose picture is upright too.
bool canBeCut(const Quad& quad) {
    // Neighbouring corners must share y, x, y and x in turn, which makes corner 2 the one opposite
    // corner 0. Upright relies on that.
    const auto isUpright = [&quad](Vec2 Vertex::*point) {
        return (quad[0].*point).y == (quad[1].*point).y && (quad[1].*point).x == (quad[2].*point).x &&
               (quad[2].*point).y == (quad[3].*point).y && (quad[3].*point).x == (quad[0].*point).x;
    };
    const auto hasFirstTint = [&](const Vertex& vertex) { return !std::memcmp(&vertex.tint, &quad[0].tint, 4); };
    // Refuses a span of zero, infinity or NaN, since Upright divides by it.
    const Vec2 span = quad[2].position - quad[0].position;
    return std::isnormal(span.x) && std::isnormal(span.y) && isUpright(&Vertex::position) && isUpright(&Vertex::uv) &&
           std::ranges::all_of(quad, hasFirstTint);
}

// A quad that can be cut.
class Upright {
public:
    // Low and high are sorted, but the slope keeps its sign and is measured from corner 0, so
    // mirrored quads and pictures come out right. A uv that goes from 0.5 to 0 over 100 pixels
    // changes by -0.005 a pixel.
    explicit Upright(const Quad& quad)
        : origin_(quad[0]),
          low_{std::min(quad[0].position.x, quad[2].position.x), std::min(quad[0].position.y, quad[2].position.y)},
          high_{std::max(quad[0].position.x, quad[2].position.x), std::max(quad[0].position.y, quad[2].position.y)},
          uvPerPixel_{(quad[2].uv.x - quad[0].uv.x) / (quad[2].position.x - quad[0].position.x),
                      (quad[2].uv.y - quad[0].uv.y) / (quad[2].position.y - quad[0].position.y)} {}

    bool fills(const PixelBox& box) const {
        return low_.x <= box.left && low_.y <= box.bottom && high_.x >= box.right && high_.y >= box.top;
    }
    // At the point of the quad that is nearest.
    Vertex vertexAt(float x, float y) const {
        // Cells at the rim reach past the quad. Clamping puts their corners on its edge, so no
        // part grows beyond the quad or samples outside its share of the picture.
        const Vec2 point{std::clamp(x, low_.x, high_.x), std::clamp(y, low_.y, high_.y)};
        const Vec2 offset = point - origin_.position;
        return {point, origin_.uv + Vec2{offset.x * uvPerPixel_.x, offset.y * uvPerPixel_.y}, origin_.tint};
    }
    Quad partIn(const PixelBox& box) const {
        return {vertexAt(box.left, box.bottom), vertexAt(box.right, box.bottom), vertexAt(box.right, box.top),
                vertexAt(box.left, box.top)};
    }

private:
    Vertex origin_;
    Vec2 low_, high_, uvPerPixel_;
};

// Takes the quads from the front to the back, and remembers which cells need nothing more.
class Cutter {
public:
    // Every cell starts settled and the areas open theirs, so whatever lies wholly elsewhere is
    // dropped. The areas must lie within the list's sides. The extra column and row hold a
    // remainder: a width of 100 needs 7 cells, not 6.
    Cutter(const DrawList& list, std::span<const PixelBox> areas)
        : columns_(list.width / kCell + 1), settled_(columns_ * (list.height / kCell + 1), true) {
        for (const PixelBox& area : areas) {
            const PixelBox cells = cellsTouching(area);
            for (int y = cells.bottom; y < cells.top; ++y) std::fill(row(y) + cells.left, row(y) + cells.right, false);
        }
    }

    // Adds to `kept` what can be seen of the quad.
    void take(const Quad& quad, const Batch& batch, const OpacityMap* map, std::vector<Quad>& kept) {
        // Kept even behind something opaque, because later stencil tests depend on what it writes.
        if (batch.state.operation == Operation::WriteStencil) return kept.push_back(quad);
        const PixelBox reach = reachOf(quad, batch.state.scissor);
        if (reach.isEmpty() || isSettled(cellsTouching(reach))) return;
        // Returns before any cell is settled, so what lies behind such a quad is kept too.
        if (reach.area() < kLeastPixelsToCut || !canBeCut(quad)) return kept.push_back(quad);

        const Upright upright(quad);
        // A tint that lets light through, or a stencil test that may leave pixels out, cannot hide
        // what is behind.
        const bool mayHide = quad[0].tint.a == 255 && batch.state.stencilTest == 0;
        const Opacity otherwise = !batch.texture || batch.texture->isOpaque() ? Opacity::Opaque : Opacity::Mixed;
        // Answers whether the quad is needed in a cell and, in the same step, may settle that
        // cell. A second question about it would then get false, so each cell must be asked about
        // just once.
        const auto shows = [&](int x, int y) {
            if (row(y)[x]) return false;
            const PixelBox cell = pixelsOf({x, y, x + 1, y + 1});
            const Opacity opacity = !map ? otherwise
                                         : map->between(upright.vertexAt(cell.left, cell.bottom).uv,
                                                        upright.vertexAt(cell.right, cell.top).uv);
            // Hiding needs the whole cell covered: a quad or scissor that ends inside it leaves
            // pixels through which the back still shows.
            row(y)[x] = mayHide && opacity == Opacity::Opaque && upright.fills(cell) &&
                        cell.intersection(batch.state.scissor) == cell;
            return opacity != Opacity::Clear;
        };
        for (const PixelBox& cells : boxesWhere(cellsTouching(reach), shows))
            kept.push_back(upright.partIn(pixelsOf(cells)));
    }

private:
    std::uint8_t* row(int y) { return &settled_[y * columns_]; }

    bool isSettled(const PixelBox& cells) {
        for (int y = cells.bottom; y < cells.top; ++y) {
            if (std::find(row(y) + cells.left, row(y) + cells.right, false) != row(y) + cells.right) return false;
        }
        return true;
    }

    // Asks once about each cell. A run of cells joins an equal run in the row below.
    static std::vector<PixelBox> boxesWhere(const PixelBox& cells, const auto& holds) {
        std::vector<PixelBox> boxes;
        for (int y = cells.bottom; y < cells.top; ++y) {
            for (int x = cells.left; x < cells.right; ++x) {
                // The inner loop stops at a refused cell, and the outer step passes over it, so it
                // is not asked about twice.
                const int left = x;
                while (x < cells.right && holds(x, y)) ++x;
                if (x == left) continue;
                // Cells 2 to 5 in row 3 and again in row 4 make one box from 3 to 5. A box whose
                // top is not this row ended earlier and cannot grow.
                const auto below = std::ranges::find_if(
                    boxes, [&](const PixelBox& box) { return box.top == y && box.left == left && box.right == x; });
                if (below == boxes.end()) {
                    boxes.push_back({left, y, x, y + 1});
                } else {
                    ++below->top;
                }
            }
        }
        return boxes;
    }

    int columns_;
    // One byte per cell, row after row; nonzero once nothing further back can show there.
    std::vector<std::uint8_t> settled_;
};

}  // namespace

DrawList withoutOverdraw(const DrawList& list, std::span<const PixelBox> areas, const OpacityLookup& opacityOf) {
    DrawList lean{list.width, list.height};
    Cutter cutter(list, areas);
    for (auto batch = list.batches.rbegin(); batch != list.batches.rend(); ++batch) {
        const OpacityMap* map = batch->texture ? opacityOf(*batch->texture) : nullptr;
        const std::size_t first = lean.quads.size();
        const auto quads = list.quadsOf(*batch);
        for (auto quad = quads.rbegin(); quad != quads.rend(); ++quad) cutter.take(*quad, *batch, map, lean.quads);
        // Turns only this batch's quads back to drawing order. Batches find their quads by the
        // index of the first, so the batches can be reversed later without moving any quads.
        std::reverse(lean.quads.begin() + first, lean.quads.end());
        // An emptied batch is dropped, unless it clears the stencil: that must still happen for
        // the batches after it.
        if (lean.quads.size() > first || batch->state.operation == Operation::ClearStencil)
            lean.batches.push_back({batch->state, batch->texture, first, lean.quads.size() - first});
    }
    std::ranges::reverse(lean.batches);
    return lean;
}

}  // namespace qm
