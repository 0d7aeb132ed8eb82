/*
 * Fills scroll views and pagers. A pager from putPagedGrid() makes its tiles in the load callback,
 * where Grid turns page and tile numbers into positions. putPageDots() and addPageArrows() show
 * the pager's present state at once, then follow it by wrapping pageChangedCallback. Each wrapper
 * calls the one before it, so both can serve one pager, but a callback assigned afterwards would
 * cut them off.
 */
#include "ui/screen/Lists.h"

#include <algorithm>

#include "ui/screen/Buttons.h"
#include "ui/screen/ScreenSpace.h"

namespace qm {

Placement<VuiScrollView> putScrollColumn(RefPtr<Node> content, Size viewSize, float topMargin, float bottomMargin) {
    // Content 1000 high with margins of 20 and 30 gives 1050 and hangs from 1030. Short content
    // gets the view's own height, so it still starts at the top.
    const float height = std::max(viewSize.height, topMargin + content->height() + bottomMargin);
    auto view = VuiScrollView::create();
    view->setSize(viewSize);
    view->setInnerContainerSize({viewSize.width, height});
    put(content).anchored(anchor::kTop).at(viewSize.width / 2, height - topMargin).in(view);
    return put(view);
}

// With 8 tiles to a page, 8 tiles give pageOf(7) = 1 and 9 give 2; no tiles count as one.
int Grid::pageCount(int tiles) const {
    return pageOf(std::max(tiles - 1, 0));
}

Vec2 Grid::positionOf(int tile) const {
    const int slot = tile % tilesPerPage();
    return firstTile + Vec2{spacing.x * (slot % columns), -spacing.y * (slot / columns)};
}

Placement<VPageLayout> putPagedGrid(const Grid& grid, int tiles, std::function<RefPtr<Node>(int tile)> makeTile,
                                    int startPage) {
    auto pager = VPageLayout::create();
    pager->setSize(grid.pageSize);
    pager->pageLoadCallback = [grid, tiles, makeTile = std::move(makeTile)](Node* pageNode, int page) {
        const int end = std::min(tiles, page * grid.tilesPerPage());
        // With 8 tiles to a page and 13 in all, page 2 makes tiles 8 to 12.
        for (int tile = (page - 1) * grid.tilesPerPage(); tile < end; ++tile) {
            put(makeTile(tile)).at(grid.positionOf(tile)).in(pageNode);
        }
    };
    pager->setPages(grid.pageCount(tiles));
    pager->scrollTo(std::clamp(startPage, 1, grid.pageCount(tiles)), false);
    return put(pager);
}

Placement<VDotPageNo> putPageDots(VPageLayout* pager, RefPtr<VDotPageNo> dots) {
    dots->setPage(pager->getCurrentPage(), pager->getPages());
    pager->pageChangedCallback = [dots, own = std::move(pager->pageChangedCallback)](int page, int count,
                                                                                     int previous) {
        dots->setPage(page, count);
        if (own) own(page, count, previous);
    };
    return put(dots);
}

void addPageArrows(Node* parent, VPageLayout* pager, const std::string& stem, float previousX, float nextX) {
    const auto arrow = [&](int step) {
        return putButton(stem, [pager, step] { pager->scrollTo(pager->getCurrentPage() + step); });
    };
    auto* next = arrow(1).at(nextX, middleY() + 22).named("next").in(parent);
    // The same art serves both arrows, mirrored here by the negative x scale.
    auto* previous = arrow(-1).at(previousX, middleY() + 22).scaled(-1, 1).named("previous").in(parent);
    const auto enable = [next, previous](int page, int count) {
        next->setEnabled(page < count);
        previous->setEnabled(page > 1);
    };
    enable(pager->getCurrentPage(), pager->getPages());
    pager->pageChangedCallback = [enable, own = std::move(pager->pageChangedCallback)](int page, int count, int from) {
        enable(page, count);
        if (own) own(page, count, from);
    };
}

}  // namespace qm
