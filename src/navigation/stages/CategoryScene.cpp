/*
 * Shows a product's chapters as tiles on a dotted pager, with counts and positions read from the
 * style file. Loading goes through preloadWithPreview, and both the entrance and a later refresh
 * build the pages in reloadContent. The current page is written to the instance data as it changes
 * and handed to the player's process store on exit, which is how a later scene for the same
 * product finds its page. Tiles open the stage map or the download and detail panels.
 */
#include "navigation/stages/CategoryScene.h"

#include <algorithm>

#include "data/player/CacheKeys.h"
#include "navigation/menu/MenuFragment.h"
#include "navigation/stages/PreviewCache.h"
#include "navigation/stages/StageScene.h"
#include "navigation/stages/chapters/CategoryDetailFrag.h"
#include "navigation/stages/chapters/CategoryDownloadFrag.h"
#include "navigation/stages/chapters/CategoryItem.h"
#include "services/screen/ScreenKit.h"
#include "ui/style/Magician.h"

namespace qm {
namespace {

constexpr float kPagerWidth = 1650;
constexpr int kFirstTileTag = 1000;

Magician* style() {
    return Magician::getInstance("style_category.json");
}

// A missing or non-positive style value yields the usual one, so the results can be used as
// divisors.
int styleCount(const char* entry, int usual) {
    const int count = style()->getInt(entry);
    return count > 0 ? count : usual;
}

int tilesPerPage() {
    return styleCount("page_size", 3);
}

RefPtr<CategoryItem> makeTile(int index, const Json& chapter) {
    // Cycles through the tile types, numbered from 1. With 8 types, index 0 gets type 2, index 6
    // type 8 and index 7 type 1.
    const auto tile = CategoryItem::create((index + 1) % styleCount("page_item_types", 8) + 1, chapter);
    const int id = tile->categoryId;
    style()->loadChild(tile, "page_item_shadow");
    tile->setName(format("chapter_%d", id));
    tile->clickCallback = [id, name = chapter["name"].asString()] {
        openScene<StageScene>({{"category_id", id}, {"category_name", name}});
    };
    tile->startCallback = tile->resumeCallback = [id] { openPanel<CategoryDownloadFrag>({{"category_id", id}}); };
    tile->detailCallback = [id] { openPanel<CategoryDetailFrag>({{"category_id", id}}); };
    return tile;
}

void fillPage(Node* pageNode, int page, const Json& chapters) {
    // Pages count from 1. With 7 chapters and 3 tiles a page, page 3 starts at index 6 and the
    // bound below leaves it one tile.
    const int first = (page - 1) * tilesPerPage();
    const auto spacing = static_cast<float>(style()->getDouble("page_item_width"));
    for (int slot = 0; slot < std::min(tilesPerPage(), chapters.size() - first); ++slot) {
        put(makeTile(first + slot, chapters[first + slot]))
            .at(style()->getPos("page_item_pos") + Vec2{spacing * static_cast<float>(slot), 0})
            .tagged(kFirstTileTag + slot)
            .in(pageNode);
    }
}

// `pageLeft` is where the tile's page begins on the screen.
void flyIn(Node* tile, float pageLeft) {
    // The start is x 2200 on the screen plus half the tile, converted to the page's own
    // coordinates. For a page beginning at 1650 that is 550 plus half the width. A null tile is
    // skipped, so callers need not check their lookup.
    if (tile) slideInFrom(tile, 2200 - pageLeft + tile->width() / 2);
}

void flyTilesIn(const VPageLayout& pager) {
    const auto* current = pager.getPageNode(pager.getCurrentPage());
    if (!current) return;
    // Tags repeat on each page, so tiles are looked up within one page node.
    for (int slot = 0; slot < 3; ++slot) flyIn(current->childByTag(kFirstTileTag + slot), 0);
    if (const auto* next = pager.getPageNode(pager.getCurrentPage() + 1))
        flyIn(next->childByTag(kFirstTileTag), kPagerWidth);
}

}  // namespace

std::string CategoryScene::pageKey() const {
    return format("pcates-%d", productId());
}

void CategoryScene::willLoad() {
    style()->loadChildren(root, "bgs");
    coverScreen(root->child("backdrop"));
    name = "category";
    setLoading(LoadingPanel::create(false, true, true));
    logPageView(format("/Quillmoor/product_cates.shtml?product=%d", productId()));
    // Without a valid product there is nothing to request, and the scene enters with no load
    // pending from here.
    if (productId() <= 0) return;
    preloadWithPreview(this, {{"type", "product_cates"}, {"product_id", productId()}},
                       cache_key::productCates(productId()),
                       {.allowed = !intent.has("target_category_id"), .rebuildDelay = 0.7f, .rebuild = [this] {
                            reloadContent(false);
                        }});
}

void CategoryScene::willEnter() {
    // reloadContent returns without building anything when this layer is absent.
    put(Layer::create()).named("content").in(root);
    reloadContent(true);
    auto* menu = MenuFragment::addTo(this, MenuFragment::Mode::NoFloatButtons);
    if (isReturning()) menu->flyIn();
}

void CategoryScene::willExit() {
    if (instanceData.has("current_page")) Player::me()->setProcess(pageKey(), instanceData["current_page"].asInt());
}

void CategoryScene::reloadContent(bool animate) {
    auto* content = root ? root->child("content") : nullptr;
    if (!content) return;
    content->removeAllChildren();

    const Json& cached = Player::me()->getProductCates(productId());
    // Rounds up: 7 chapters at 3 a page give (7 - 1) / 3 + 1 = 3. An empty list or a value that is
    // no array gives 0.
    const int pages = cached.isArray() && !cached.empty() ? (cached.size() - 1) / tilesPerPage() + 1 : 0;
    // The page from this scene's instance data comes first; the player's stored page is the
    // fallback.
    const int remembered = instanceData["current_page"].asInt(Player::me()->getProcess(pageKey()));

    auto* pager = put(VPageLayout::create()).at(0, -27).named("chapters").in(content);
    pager->setContentSize({kPagerWidth, screenHeight()}, false);
    pager->setTouchMoveEnable(true, true);
    pager->setPages(pages);
    pager->setPreloadStrategy(1, 0);
    // Pages are filled long after this call, when a refresh may have replaced the cached list: hence the copy.
    pager->pageLoadCallback = [chapters = cached](Node* pageNode, int page) { fillPage(pageNode, page, chapters); };

    auto* dots = put(VDotPageNo::create()).at(style()->getPos("page_dot_pos")).in(content);
    dots->setImage("g_dot3.png", "g_dot3_selected.png");
    dots->setSep(70);
    pager->pageChangedCallback = [this, dots](int page, int count, int) {
        setInstanceData("current_page", page);
        dots->setPage(page, count);
    };

    // Runs after both callbacks are set, so pages loaded or reported by the scroll reach them. A
    // remembered page outside the present range, as when the list has shrunk, becomes page 1.
    pager->scrollTo(remembered >= 1 && remembered <= pages ? remembered : 1, false);
    if (animate) flyTilesIn(*pager);
}

}  // namespace qm
