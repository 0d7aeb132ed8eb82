/*
 * Builds pages of choice tiles and, on top of them, a complete dialog for changing the version.
 * addVersionDialog works out which tile to open at and supplies a tile factory, from which
 * addChoicePages makes the pager. The page shown follows from one id and the highlighted tile from
 * another, so the dialog may open on a page without the highlight.
 */
#include "navigation/grade/ChoicePages.h"

#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr Grid kGrid{.pageSize = {1305, 793}, .columns = 3, .rows = 3, .firstTile = {270, 560}, .spacing = {390, 160}};

RefPtr<Node> makeCurrentTile(const std::string& caption) {
    const auto tile = putSprite("course_v_selected.png").named("current").node();
    putLabel(caption, 42, {152, 96, 28}).centeredIn(tile);
    return tile;
}

}  // namespace

void addChoicePages(Node* box, int tiles, std::function<RefPtr<Node>(int tile)> makeTile, int shownTile, float dotsY) {
    // The tile's index is turned into its page: with nine tiles a page, index 10 lies on the
    // second.
    auto* pager = putPagedGrid(kGrid, tiles, std::move(makeTile), kGrid.pageOf(shownTile))
                      .at(307, middleY() - 394)
                      .named("page_layout")
                      .in(box);
    if (pager->getPages() < 2) return;
    const auto dots = VDotPageNo::create();
    dots->setImage("g_dot2.png", "g_dot2_selected.png");
    putPageDots(pager, dots).at(kMiddleX, dotsY).in(box);
    addPageArrows(box, pager, "g_page2_next", 327, 1595);
}

RefPtr<VButton> makeChoiceTile(const std::string& caption, std::function<void()> onClick) {
    auto tile = putButton("course_v_normal.png", "", "course_v_selected.png", std::move(onClick)).node();
    putLabel(caption, 42, {154, 116, 36}).centeredIn(tile);
    return tile;
}

void addVersionDialog(VPanel* panel, const Json& versions, int currentId, int shownId,
                      std::function<void(int versionId)> onChoose) {
    auto* box = addDialog<SmallTitleBox>(panel);
    box->setTitle("boxt_icon_change.png", "更改版本");

    const int count = static_cast<int>(versions.elements().size());
    // An unknown `shownId` leaves this at 0, the first page. If several versions share the id, the
    // last one counts.
    int shownTile = 0;
    for (int tile = 0; tile < count; ++tile) {
        if (versions[tile]["id"] == shownId) shownTile = tile;
    }
    // The factory is handed on to the pager, so it holds copies instead of references to this
    // call's parameters.
    const auto makeTile = [versions, currentId, onChoose](int tile) -> RefPtr<Node> {
        const int id = versions[tile]["id"].asInt();
        const std::string caption = versions[tile]["name"].asString();
        // The current version is a plain picture without a click handler, so it cannot be chosen
        // again.
        if (id == currentId) return makeCurrentTile(caption);
        return makeChoiceTile(caption, [onChoose, id] { onChoose(id); });
    };
    addChoicePages(box, count, makeTile, shownTile, middleY() - 286);
}

}  // namespace qm
