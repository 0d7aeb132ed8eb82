/*
 * Spreads products over pages of cards, and answers a tap by opening the product or showing its
 * notice. A scene calls `prepare` while it loads and `addTo` when it enters; the pager then fills
 * each page through `pageLoadCallback` as that page is loaded. The scene's "current_pageno" tells
 * it where to start, and the product's status governs both the look of a card and what a tap does.
 */
#include "navigation/grade/ProductPager.h"

#include "navigation/grade/NavigationEntry.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr int kCardsPerPage = 3;
// The cards of a page carry the tags 1000 to 1002, by which `comeIn` finds them again.
constexpr int kFirstCardTag = 1000;
constexpr float kEntranceX = 2200;

enum class Status { Open = 1, ComingSoon = 2, UnderConstruction = 3, NotInThisGrade = 4 };

Magician* style() {
    return Magician::getInstance("style_subnav.json");
}

Status statusOf(const Json& product) {
    // The number is not checked: one outside 1 to 4 matches no named status and is therefore
    // treated as not open.
    return static_cast<Status>(product["status"].asInt());
}

const char* defaultNotice(Status status) {
    switch (status) {
        case Status::ComingSoon: return "   即将开启...";
        case Status::UnderConstruction: return "   正在建设中...";
        case Status::NotInThisGrade: return "本年级无此课程";
        default: return "免费";
    }
}

Magician::Params cardParams(const Json& product, const std::string& logoPath, int slot) {
    const Status status = statusOf(product);
    Magician::Params params{{"name", product["name"].asString()},
                            {"sub_name", product["sub_name"].asString()},
                            {"card_type", format("c%d", slot + 1)},
                            {"notice", product["notice"].asString(defaultNotice(status))}};
    setLogoParam(params, product["logo"].asString(), logoPath);
    setFrameParam(params, "extra_logo", product["extra_logo"].asString());
    // A product that is not in this grade is not marked "invalid", although `openProduct` does not
    // open it either.
    if (status != Status::Open && status != Status::NotInThisGrade) params["invalid"] = "T";
    if (product["show_version_name"].isTrue()) params["version_name"] = product["version_name"].asString();
    return params;
}

}  // namespace

void ProductPager::prepare(VScene* scene) {
    scene->name = "sub_nav";
    style()->loadChildren(scene->root, "bgs");
    coverScreen(scene->root->child("backdrop"));
    // The remembered page belongs to the group that was left, so a switch starts at page 1. The
    // tag is cleared afterwards, so that a later load keeps its page.
    if (scene->intent["reload_scene_tag"] == "switch_group") scene->setInstanceData("current_pageno", 1);
    scene->setIntent("reload_scene_tag", "");
}

ProductPager* ProductPager::addTo(VScene* scene, int section, Json products, OnOpen onOpen) {
    const std::string logoPath = navigationEntry(section)["logo_path"].asString();
    auto* pager = put(makeRef<ProductPager>(std::move(products), logoPath, std::move(onOpen)))
                      .at(style()->getPos("page_pos"))
                      .named("page_layout")
                      .in(scene->root);
    const int page = scene->instanceData["current_pageno"].asInt(1);
    // The list may have become shorter since the page was saved: page 4 of what are now 2 pages
    // becomes page 1.
    pager->scrollTo(page > pager->getPages() ? 1 : page, false);
    pager->comeIn();
    return pager;
}

ProductPager::ProductPager(Json products, std::string logoPath, OnOpen onOpen)
    : products_(std::move(products)), logoPath_(std::move(logoPath)), onOpen_(std::move(onOpen)) {
    // The count must come from the member, since the parameter `products` has been moved from by
    // now.
    const int count = static_cast<int>(products_.elements().size());
    setContentSize(style()->getSize("page_size"), false);
    setTouchMoveEnable(true, true);
    setPreloadStrategy(1, 0);
    // Rounds up: 7 products give (7 + 2) / 3 = 3 pages. An empty list would give 0, so it is
    // raised to one blank page.
    setPages(std::max(1, (count + kCardsPerPage - 1) / kCardsPerPage));
    pageLoadCallback = [this, count](Node* pageNode, int page) {
        // Pages count from 1 and products from 0. Of 7 products, page 3 runs from index 6 to
        // min(7, 9) = 7, which is a single card in slot 0.
        for (int index = (page - 1) * kCardsPerPage; index < std::min(count, page * kCardsPerPage); ++index)
            renderProductCard(pageNode, products_[index], index % kCardsPerPage);
    };
}

void ProductPager::renderProductCard(Node* page, const Json& product, int slot) {
    style()->setParams(cardParams(product, logoPath_, slot));
    auto* card = dynamic_cast<VButtonBase*>(style()->loadChild(page, "card"));
    if (!card) return;
    // The style gives the place of the first card; with a separation of 500, slot 2 lies 1000
    // further right.
    card->setX(card->x() + slot * style()->getDouble("page_item_sep"));
    card->setTag(kFirstCardTag + slot);
    card->clickCallback = [this, product] { openProduct(product); };
    if (statusOf(product) == Status::Open)
        putButton("snav_go", card->clickCallback).at(style()->getPos("item_btn_pos")).named("go").in(card);
}

void ProductPager::openProduct(const Json& product) {
    if (statusOf(product) == Status::Open) {
        const int id = product["id"].asInt();
        trackEvent("subnav_to",
                   {{"id", id}, {"name", product["name"].asString()}, {"sub_name", product["sub_name"].asString()}});
        onOpen_(productTypeOf(product["type"].view()), id);
    } else if (!product["invalid_notice"].view().empty()) {
        // Without an "invalid_notice" a tap on a product that is not open does nothing.
        toastSuccess(product["invalid_notice"].asString());
    }
}

void ProductPager::comeIn() {
    // Missing pages and cards are skipped, so neither a last page with fewer than three cards nor
    // the page after the last needs a test of its own.
    const auto slideIn = [this](int page, int slot, float edge) {
        const auto* pageNode = getPageNode(page);
        if (auto* card = pageNode ? pageNode->childByTag(kFirstCardTag + slot) : nullptr)
            slideInFrom(card, edge + card->width() / 2);
    };
    const int page = getCurrentPage();
    for (int slot = 0; slot < kCardsPerPage; ++slot) slideIn(page, slot, kEntranceX);
    // The next page's first card shows at the screen's edge.
    if (page < getPages()) preloadPage(page + 1);
    // The next page lies one pager width further right, and a card's x counts from its own page.
    // Taking off the width lets this card start level with the others.
    slideIn(page + 1, 0, kEntranceX - width());
}

}  // namespace qm
