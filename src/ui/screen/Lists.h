#pragma once

#include <functional>

#include "engine/scene/Put.h"
#include "ui/containers/VDotPageNo.h"
#include "ui/containers/VPageLayout.h"
#include "ui/containers/VuiScrollView.h"

/// Scrolling and paging containers, ready filled. Both are placed by their lower left corner.
namespace qm {

/// A vertical scroll view with the finished content centred and hanging from its top.
Placement<VuiScrollView> putScrollColumn(RefPtr<Node> content, Size viewSize, float topMargin = 0,
                                         float bottomMargin = 0);

/// Tiles in reading order, a page at a time.
struct Grid {
    Size pageSize;
    int columns = 1;
    int rows = 1;
    /// Where the top left tile stands in a page, and the distances to the next column and down to the next row.
    Vec2 firstTile;
    Vec2 spacing;

    int tilesPerPage() const { return columns * rows; }
    /// At least one.
    int pageCount(int tiles) const;
    /// Tiles count from 0, pages from 1.
    int pageOf(int tile) const { return tile / tilesPerPage() + 1; }
    Vec2 positionOf(int tile) const;
};

/// A pager that shows `startPage` and makes each page's tiles when it is first needed.
Placement<VPageLayout> putPagedGrid(const Grid& grid, int tiles, std::function<RefPtr<Node>(int tile)> makeTile,
                                    int startPage = 1);

/// Dots that follow a pager from now on. Assign the pager's own pageChangedCallback first; it still runs.
Placement<VDotPageNo> putPageDots(VPageLayout* pager, RefPtr<VDotPageNo> dots = VDotPageNo::create());

/// Buttons of the frames STEM_*.png beside a pager, which turn its pages and are disabled at its ends.
void addPageArrows(Node* parent, VPageLayout* pager, const std::string& stem, float previousX, float nextX);

}  // namespace qm
