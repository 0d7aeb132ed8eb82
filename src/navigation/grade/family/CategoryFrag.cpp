/*
 * Builds a horizontal row of chapter items, keeps one of them current and passes its id to
 * selectCallback. Entering and reloading both go through reloadContent, which rebuilds the row and
 * restores the remembered chapter; a tap goes through select, which remembers the new one. The
 * item and scroll pointers refer to nodes of the latest build, so a rebuild has to replace them
 * together. The marker lives outside that content and follows the current item on a schedule.
 */
#include "navigation/grade/family/CategoryFrag.h"

#include "base/JsonTools.h"
#include "navigation/grade/family/NewCategoryItem.h"
#include "navigation/stages/chapters/CategoryDetailFrag.h"
#include "navigation/stages/chapters/CategoryDownloadFrag.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr Size kStripSize{1620, 180};
constexpr float kRowY = 70;
constexpr float kScrollSeconds = 0.6f;

}  // namespace

void CategoryFrag::willEnter() {
    putGroup().named("content").in(root);
    // Created before reloadContent, which decides whether it shows. It starts off screen until
    // followCurrent first places it.
    marker_ = putSprite("ns_pcurrent.png").at(-300, -300).named("mark_logo").in(root);
    reloadContent();
    root->schedule("mark_logo", 0, [this] { followCurrent(); });
}

void CategoryFrag::willExit() {
    retireMarker();
    scroll_ = nullptr;
    marker_ = nullptr;
}

std::string CategoryFrag::memoryKey() const {
    return format("pcates_v3-%d", intent["product_id"].asInt());
}

void CategoryFrag::reloadContent() {
    auto* content = root ? root->child("content") : nullptr;
    if (!content) return;
    // Taken while the old scroll view still exists; the next lines remove it and the items that
    // the raw pointers refer to.
    const float offset = scroll_ ? scroll_->getScrollLeft() : 0;
    content->removeAllChildren();
    items_.clear();
    currentItem_ = nullptr;

    scroll_ = put(VuiScrollView::create())
                  .sized(kStripSize)
                  .anchored(anchor::kCenter)
                  .at(kMiddleX, 90)
                  .named("scroll")
                  .in(content);
    scroll_->setDirection(ScrollView::Direction::Horizontal);
    row_ = put(VRowLayout::create()).anchored(anchor::kLeft).at(0, kRowY).in(scroll_);

    const Json chapters = Player::me()->getProductCates(intent["product_id"].asInt());
    const int saved = Player::me()->getProcess(memoryKey());
    // A remembered id that is not among the chapters gives way to the first chapter.
    const int selected = elementById(chapters, saved).isNull() ? chapters[0]["id"].asInt() : saved;
    for (const Json& chapter : chapters.elements()) addItem(chapter, chapter["id"] == selected);
    // A row 2000 wide gets 2060, while a short row still fills the strip's 1620.
    scroll_->setInnerContainerSize({std::max(row_->width() + 60, kStripSize.width), kStripSize.height});
    offset > 0 ? scroll_->jumpToHorizontal(offset) : revealCurrent();

    addArrow(content, "ns_prev", 75, 80, -500);
    addArrow(content, "ns_next", 1845, 1840, 500);
    // Uses the value read before the selection is stored below, so a first visit shows no marker.
    if (marker_) marker_->setVisible(saved >= 1 && !getParentScene()->instanceData.has("mark_logo_showed"));

    if (!currentItem_) return;
    if (saved < 1) Player::me()->setProcess(memoryKey(), selected);
    if (selectCallback) selectCallback(selected);
}

void CategoryFrag::addItem(const Json& chapter, bool isSelected) {
    const auto item = NewCategoryItem::create(chapter);
    const Json packIntent{{"category_id", item->categoryId}};
    item->setName(format("item-%d", item->categoryId));
    // Holds a plain pointer, since a counted one would let the item own itself through its own
    // callback.
    item->clickCallback = [this, tapped = item.get()] { select(tapped); };
    item->startCallback = item->resumeCallback = [packIntent] { openPanel<CategoryDownloadFrag>(packIntent); };
    item->detailCallback = [packIntent] { openPanel<CategoryDetailFrag>(packIntent); };
    // Comes after the callbacks, because becoming current copies them into the pack's controls.
    item->setIsCurrent(isSelected);
    if (isSelected) currentItem_ = item;
    items_.push_back(item);
    row_->addChild(item);
}

void CategoryFrag::addArrow(Node* content, const std::string& stem, float plateX, float buttonX, float distance) {
    putSprite(stem + "_bg.png").at(plateX, kRowY).in(content);
    putButton(stem,
              [this, distance] { scroll_->scrollToHorizontal(scroll_->getScrollLeft() + distance, kScrollSeconds); })
        .at(buttonX, kRowY)
        .in(content);
}

void CategoryFrag::select(NewCategoryItem* item) {
    for (auto* each : items_) each->setIsCurrent(each == item);
    currentItem_ = item;
    // The items have just changed width, so the row is laid out again before revealCurrent
    // measures it.
    row_->resort();
    revealCurrent();

    if (!selectCallback) return;
    retireMarker();
    Player::me()->setProcess(memoryKey(), item->categoryId);
    selectCallback(item->categoryId);
}

// Together with its two neighbours.
void CategoryFrag::revealCurrent() {
    if (!currentItem_) return;
    const auto current = std::ranges::find(items_, currentItem_);
    // At either end of the row the current item stands in for the missing neighbour.
    const auto* first = current == items_.begin() ? *current : *(current - 1);
    const auto* last = current + 1 == items_.end() ? *current : *(current + 1);
    const float left = scroll_->toLocal(first->toWorld({})).x;
    const float overhang = scroll_->toLocal(last->toWorld({last->width(), 0})).x - kStripSize.width;
    // A left edge at -90 scrolls back by 90; a right edge at 1700 overhangs by 80 and scrolls on
    // by 80. The left side wins if both stick out.
    if (left < 0 || overhang > 0)
        scroll_->scrollToHorizontal(scroll_->getScrollLeft() + (left < 0 ? left : overhang), kScrollSeconds);
}

// The marker waits over an arrow while its chapter is out of view.
void CategoryFrag::followCurrent() {
    if (!currentItem_ || !marker_) return;
    const float x = currentItem_->toWorld(currentItem_->center()).x;
    marker_->setPosition(x < 120 ? 80 : x > 1800 ? 1860 : x, 200);
}

void CategoryFrag::retireMarker() {
    if (marker_) marker_->setVisible(false);
    // Kept with the scene, so later rebuilds of the strip leave the marker hidden.
    getParentScene()->setInstanceData("mark_logo_showed", 1);
}

}  // namespace qm
