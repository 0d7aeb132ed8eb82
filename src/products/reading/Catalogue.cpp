/*
 * Shows the catalogue rows of a book as screens of two columns and reports taps through callbacks.
 * The pager asks loadScreen for a screen's content, which builds its rows under names made from
 * their index; markPage later finds a row by that name to hang the mark in it. The callbacks are
 * called without a check, so the owner sets them before the catalogue is turned or tapped.
 */
#include "products/reading/Catalogue.h"

#include <algorithm>

#include "services/screen/ScreenKit.h"

namespace qm {

namespace {

constexpr Color kHeadingBrown{135, 108, 77};
constexpr Color kItemBrown{185, 152, 112};
constexpr float kColumnXs[] = {385, 1215};

std::string rowName(int rowIndex) {
    return format("row_%d", rowIndex);
}

}  // namespace

Catalogue::Catalogue(const Book& book, Rect place)
    : book_(book),
      pager_(put(VPageLayout::create()).at(place.origin()).sized(place.size()).named("catelog_layout").in(this)),
      mark_(putSprite("dian_current.png").at(15, 40).named("current_item_mark").node()) {
    const int rows = static_cast<int>(book.catalogue().size());
    pager_->disableTouchOutside();
    // Rounds up: 22 rows need one screen, 23 need two.
    pager_->setPages((rows + Book::kRowsPerScreen - 1) / Book::kRowsPerScreen);
    pager_->pageLoadCallback = [this](Node* screenNode, int screen) { loadScreen(screenNode, screen); };
    pager_->pageChangedCallback = [this](int, int, int) { turnCallback(); };
    putButton("g_gray_close", [this] { closeCallback(); }).at(1655, middleY() + 481).named("close").in(this);
}

void Catalogue::markPage(int page) {
    const int row = book_.rowOfPage(page);
    // Row 25 lies on screen 25 / 22 + 1 = 2. When no item begins early enough the row is -1, and
    // the first screen is shown.
    pager_->scrollTo(std::max(row, 0) / Book::kRowsPerScreen + 1, false);
    if (mark_) mark_->removeFromParent();
    put(mark_).in(pager_->find(rowName(row)));
}

std::string Catalogue::numbering() const {
    return format("%d/%d", pager_->getCurrentPage(), pager_->getPages());
}

void Catalogue::loadScreen(Node* screenNode, int screen) {
    const int rows = static_cast<int>(book_.catalogue().size());
    // The index runs on from the first column into the second: screen 2 holds rows 22 to 32 and 33
    // to 43, or fewer when the rows run out.
    int row = (screen - 1) * Book::kRowsPerScreen;
    for (const float x : kColumnXs) {
        putLabel("目录", 42, kHeadingBrown).at(x, 1000).in(screenNode);
        auto* column = put(VLinearLayout::create()).anchored(anchor::kTop).at(x, 950).in(screenNode);
        for (const int end = std::min(rows, row + Book::kRowsPerColumn); row < end; ++row)
            column->addChild(loadCatelogItem(row));
    }
}

RefPtr<Node> Catalogue::loadCatelogItem(int rowIndex) {
    const Book::CatalogueRow& entry = book_.catalogue()[rowIndex];
    const bool isItem = entry.kind == Book::RowKind::Item;
    const auto row = putGroup({700, 80}).named(rowName(rowIndex)).node();
    putLabel(entry.text, 36, isItem ? kItemBrown : kHeadingBrown).anchored(anchor::kLeft).at(30, 40).in(row);
    // A heading ends here: it has no page number, no line and no tap.
    if (!isItem) return row;

    putLabel(format("第%d页", entry.printedPage), 36, kItemBrown).anchored(anchor::kRight).at(670, 40).in(row);
    putSprite("dian_line.png").at(350, 10).in(row);
    // The page is copied into the closure, so the tap does not depend on the local reference.
    const auto choose = [this, page = entry.page] {
        AudioManager::getInstance()->playEffect("click.mp3");
        chooseCallback(page);
    };
    onTap(row, choose, true);
    return row;
}

}  // namespace qm
