/*
 * Shows the mall as a row of tabs above one content layer, with goods and items laid out in a
 * paged grid. The first load fetches the goods; entering builds the fixed layers and lets switchTo
 * fill them, as it does again when a tab is tapped. The open tab and page are kept in
 * instanceData, so the panel can rebuild itself where it was. A tapped tile leads to an item,
 * detail or confirmation panel, and a purchase comes back as a "mall_buy" message, which opens the
 * items tab with the new item sparkling.
 */
#include "mall/MallPanel.h"

#include "mall/BuyConfirmPanel.h"
#include "mall/GoodInfoPanel.h"
#include "mall/Goods.h"
#include "mall/ItemInfoPanel.h"
#include "mall/MallParts.h"
#include "services/logs/TraceLog.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// Indexed by MallTab, so the order must follow that enum. The names also become parts of sprite
// names, such as mall_goods.png and mall_goods_selected.png.
constexpr std::array kTabNames{"goods", "dress", "items", "rules"};
// Eight tiles to a page, with columns at x 210, 545, 880 and 1215; nine entries need a second
// page.
constexpr Grid kGrid{.pageSize = {1430, 900}, .columns = 4, .rows = 2, .firstTile = {210, 595}, .spacing = {335, 340}};
constexpr int kOwned = 1;  // a good's "status"

// A number outside 0 to 3 gives the rules tab, so -1 and 4 both do, and switchTo can index
// kTabNames with the result.
MallTab tabNumbered(int number) {
    return number >= 0 && number < std::ssize(kTabNames) ? static_cast<MallTab>(number) : MallTab::Rules;
}

void openItem(const Json& item) {
    openPanel<ItemInfoPanel>({{"data", item}});
}

// A good that is already owned opens as the pupil's item: the first owned entry whose "item_id" is
// the good's id. When no entry matches, the tap opens nothing.
void openGood(const Json& good) {
    const int id = good["id"].asInt();
    if (good["status"] == kOwned) {
        const auto items = ownedItems();
        const auto owned = std::ranges::find(items, id, [](const Json& item) { return item["item_id"].asInt(); });
        if (owned != items.end()) openItem(*owned);
    } else if (good["show_desc"].isTrue() || saleTypeOf(good) != SaleType::Exchange) {
        // What is sent by post is ordered, with an address, from the detail page.
        openPanel<GoodInfoPanel>({{"good_id", id}});
    } else {
        openPanel<BuyConfirmPanel>({{"good_id", id}});
    }
}

}  // namespace

void MallPanel::willLoad() {
    prepareMallPanel(this);
    if (isReturning()) return;

    trackEvent("mall", {{"from", intent["from"].asString("unknow")}});
    setLoading(LoadingPanel::create(false, true, true));
    // The request's own success flag is ignored: loading succeeds if the player has a goods list
    // by then, whatever the request reported.
    const auto onRead = [done = pendingTask(this)](bool, const std::string& message) {
        done(!Player::me()->getGoods().isNull(), message);
    };
    Player::me()->preload({{"type", "goods"}}, onRead, this);
}

void MallPanel::willEnter() {
    auto* container = put(Layer::create()).named("container").in(root);
    tabs_ = put(Layer::create()).named("menu_container").in(container);
    putSprite("mall_box.png").at(kMiddleX, middleY() - 48).in(container);
    content_ = put(Layer::create()).named("content_container").in(container);
    addWallet(container);
    putCloseButton(this).at(1705, middleY() + 400).in(container);

    // By now tabs_ and content_ must exist, because switchTo clears and fills both. The purchase
    // is taken first since it sets highlightedItem_, which is read while the tiles are made.
    // Without a purchase, a saved tab wins over the intent's target.
    if (takePurchases()) {
        switchTo(MallTab::Items, 1);
    } else {
        switchTo(tabNumbered(instanceData["menu"].asInt(intent["target"].asInt())), instanceData["page"].asInt(1));
    }
    popIn(container);
}

void MallPanel::willExit() {
    // Going forward to another panel does not count as closing the mall, so nothing is traced or
    // flushed then.
    if (finishMethod == METHOD_FORWARD) return;
    traceStep("mall-close");
    TraceLog::getInstance()->flush();
}

void MallPanel::addWallet(Node* container) {
    auto* coins = putBoldLabel("", 42).at(945, middleY() - 475).named("mall_coins").in(container);
    auto* gems = putBoldLabel("", 42).at(1230, middleY() - 475).named("mall_gems").in(container);
    // Reads the profile and not its argument, so it can run once by hand to fill the empty labels
    // and then serve as the listener.
    const auto refresh = [coins, gems](const Json&) {
        coins->setString(std::to_string(Player::me()->getProfile()["coins"].asInt()));
        gems->setString(std::to_string(Player::me()->getProfile()["gems"].asInt()));
    };
    refresh({});
    VEventDispatcher::getInstance()->addEventListener("reset_profile", refresh, this);
}

bool MallPanel::takePurchases() {
    return VMessage::getInstance()->addListenerOnce("mall_buy", [this](const Json& purchase) {
        traceStep(format("mall-buy.%d", purchase["good_id"].asInt()));
        // This is compared with the owned entry's own "id" in createOneGood, not with the
        // "item_id" by which openGood finds an entry.
        highlightedItem_ = purchase["item_id"].asInt();
        return true;
    });
}

void MallPanel::switchTo(MallTab tab, int page) {
    // Saved before the content is built, since addGrid reads its starting page from here.
    setInstanceData("menu", static_cast<int>(tab));
    setInstanceData("page", page);
    logPageView(format("/Quillmoor/mall.shtml?tab=%s", kTabNames[static_cast<std::size_t>(tab)]));
    buildTabs(tab);

    content_->removeAllChildren();
    switch (tab) {
        case MallTab::Goods:
        case MallTab::Dress: return initGoods(tab);
        case MallTab::Items: return initItmes();
        case MallTab::Rules: return initRules();
    }
}

void MallPanel::buildTabs(MallTab selected) {
    tabs_->removeAllChildren();
    for (std::size_t index = 0; index < kTabNames.size(); ++index) {
        const auto tab = static_cast<MallTab>(index);
        const char* tabName = kTabNames[index];
        // The selected tab gets 15 units of extra room on its left and the ones after it 30. With
        // the third selected, x runs 280, 495, 725, 955.
        const Vec2 position{280 + 215 * index + (tab == selected ? 15 : tab > selected ? 30 : 0), middleY() + 463};
        if (tab == selected) {
            putSprite(format("mall_%s_selected.png", tabName))
                .at(position)
                .named("selected_tab")
                .tagged(static_cast<int>(tab))
                .in(tabs_);
        } else {
            const std::string frame = format("mall_%s.png", tabName);
            putButton(frame, frame, "", [this, tab] { switchTo(tab, 1); })
                .at(position)
                .named(format("tab_%s", tabName))
                .in(tabs_);
        }
    }
}

void MallPanel::initGoods(MallTab tab) {
    std::vector<Json> goods;
    // Both sides are booleans, so a good lands in exactly one of the two tabs: dress in Dress, the
    // rest in Goods.
    std::ranges::copy_if(Player::me()->getGoods().elements(), std::back_inserter(goods),
                         [tab](const Json& good) { return isDress(good) == (tab == MallTab::Dress); });
    addGrid(std::move(goods), GoodTile::Kind::Good);
}

void MallPanel::initItmes() {
    addGrid(ownedItems(), GoodTile::Kind::Item);
}

void MallPanel::initRules() {
    putRichText(format("<div fontSize=\"42\">%s</div>", Player::me()->getShopingGuide().asString()), 1350)
        .anchored(anchor::kTopLeft)
        .at(285, middleY() + 267)
        .in(content_);
}

void MallPanel::addGrid(std::vector<Json> entries, GoodTile::Kind kind) {
    // Counted before the vector is moved into the closure below, which then owns the entries and
    // makes tiles from them by index.
    const int count = static_cast<int>(entries.size());
    const auto makeTile = [this, entries = std::move(entries), kind](int index) {
        return createOneGood(entries[static_cast<std::size_t>(index)], kind);
    };
    auto* pager = putPagedGrid(kGrid, count, makeTile, instanceData["page"].asInt(1))
                      .at(241, middleY() - 500)
                      .named("grid")
                      .in(content_);
    if (pager->getPages() > 1) addPageControls(pager, middleY() - (kind == GoodTile::Kind::Good ? 418.f : 420.f));
}

void MallPanel::addPageControls(VPageLayout* pager, float dotsY) {
    // Pages count from 1. The callback below keeps the turns in range by disabling the arrow that
    // would lead past either end.
    const auto turnBy = [pager](int pages) {
        return [pager, pages] { pager->scrollTo(pager->getCurrentPage() + pages); };
    };
    auto* next = putButton("mall_next", turnBy(1)).at(1710, middleY() - 57).named("next").in(content_);
    auto* previous =
        putButton("mall_next", turnBy(-1)).at(200, middleY() - 57).scaled(-1, 1).named("previous").in(content_);
    pager->pageChangedCallback = [this, next, previous](int page, int count, int) {
        next->setEnabled(page < count);
        previous->setEnabled(page > 1);
        setInstanceData("page", page);
    };
    // Run once by hand, so that the arrows and the saved page are right before the first turn.
    // With one of three pages showing, only "next" is enabled.
    pager->pageChangedCallback(pager->getCurrentPage(), pager->getPages(), 0);

    const auto dots = VDotPageNo::create();
    dots->setImage("g_c_dot.png", "g_c_dot_selected.png");
    dots->setSep(35);
    putPageDots(pager, dots).at(kMiddleX, dotsY).in(content_);
}

RefPtr<Node> MallPanel::createOneGood(const Json& data, GoodTile::Kind kind) {
    const auto tile = makeRef<GoodTile>(data, kind);
    // Zero means that nothing is highlighted, hence the check before the ids are compared.
    const bool highlighted = kind == GoodTile::Kind::Item && highlightedItem_ > 0 && data["id"] == highlightedItem_;
    if (highlighted) tile->startSparkling();

    // The entry is captured by value, and the tile as a plain pointer so that its own handler does
    // not keep it alive. The first tap on a highlighted tile also clears highlightedItem_, so a
    // rebuilt grid no longer sparkles.
    onTap(tile, [this, tile = tile.get(), data, kind, highlighted] {
        if (highlighted) {
            highlightedItem_ = 0;
            tile->stopSparkling();
        }
        AudioManager::getInstance()->playEffect("click.mp3");
        kind == GoodTile::Kind::Good ? openGood(data) : openItem(data);
    });
    return tile;
}

}  // namespace qm
