/*
 * Shows the products of one navigation item, narrowed to a single group, with a bar for moving to
 * the neighbouring groups. On entering, the scene looks the item up in the cached navigation,
 * takes the group from the player's process strings and hands its products to a `ProductPager`.
 * Switching stores the new group and reloads the scene, so `willEnter` is the one place that
 * builds the view.
 */
#include "navigation/grade/SubNavScene.h"

#include "base/JsonTools.h"
#include "navigation/grade/NavHelper.h"
#include "navigation/grade/NavigationEntry.h"
#include "navigation/grade/ProductGroups.h"
#include "navigation/grade/ProductPager.h"
#include "navigation/menu/MenuFragment.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr Color kGroupColor{192, 118, 55};

void openProduct(ProductType type, int productId) {
    if (const auto scene = NavHelper::getStandaloneScene(type, productId)) openScene(scene);
}

}  // namespace

void SubNavScene::willLoad() {
    ProductPager::prepare(this);
}

void SubNavScene::willEnter() {
    const int section = intent["grade_real_id"].asInt();
    const int itemId = intent["id"].asInt();
    logPageView(format("/Quillmoor/sub_nav.shtml?param=%d-%d", section, itemId));
    const Json& products = elementById(navigationEntry(section)["items"], itemId)["products"];
    // Without products for this item there is nothing to show, so the scene closes again.
    if (products.isNull()) return finish();

    // A remembered group that the item no longer has falls back to the first one.
    const ProductGroup group = productGroupOf(products, Player::me()->getProcessString(groupMemory()));
    auto* pager = ProductPager::addTo(this, section, group.products, openProduct);
    // When no product names a group, they are all on the pages already and the bar is left out.
    if (!group.name.empty()) addGroupBar(group, pager);
    MenuFragment::addTo(this, MenuFragment::Mode::Full);
}

void SubNavScene::willExit() {
    // There is no pager when `willEnter` finished early; the saved page then stays as it was.
    if (const auto* pager = root->child<VPageLayout>("page_layout"))
        setInstanceData("current_pageno", pager->getCurrentPage());
}

std::string SubNavScene::groupMemory() const {
    return format("subnav-%d-%d", intent["grade_real_id"].asInt(), intent["id"].asInt());
}

void SubNavScene::addGroupBar(const ProductGroup& group, VPageLayout* pager) {
    const float y = screenHeight() / 4 - 215;
    putSprite("snav_bar_bg.png").at(kMiddleX, y + 3).in(root);
    auto* marker = putSprite("snav_current.png").at(kMiddleX, y).named("current_group").in(root);
    putLabel(group.name, 32, kGroupColor).at(77, 36).in(marker);
    addGroupArrow(group.next, {1190, y}, true);
    addGroupArrow(group.previous, {730, y}, false);

    // The marker doubles as the page indicator.
    pager->pageChangedCallback = [marker](int page, int count, int) {
        // The marker runs from 900 to 1020: with three pages it stands at 900, 960 and 1020. A
        // single page leaves it in the middle and avoids a division by zero.
        if (marker && count > 1) marker->setX(900 + 120.f * (page - 1) / (count - 1));
    };
    // `addTo` has already scrolled to the starting page before the callback was set, so it is
    // called once by hand.
    pager->pageChangedCallback(pager->getCurrentPage(), pager->getPages(), 0);
}

void SubNavScene::addGroupArrow(const std::string& group, Vec2 position, bool isNext) {
    // One picture serves both arrows, mirrored for the next group. The label inherits the
    // mirroring from its arrow and is mirrored a second time to stay readable.
    const float mirror = isNext ? -1 : 1;
    auto* arrow = putButton("snav_prev_normal.png", "snav_prev_normal.pressed", "snav_prev_disabled.png",
                            [this, group] { switchGroup(group); })
                      .at(position)
                      .scaled(mirror, 1)
                      .named(isNext ? "next_group" : "previous_group")
                      .in(root);
    // An empty name means that there is no neighbour on this side.
    arrow->setEnabled(!group.empty());
    putLabel(group, 32, kGroupColor).at(87, 36).scaled(mirror, 1).in(arrow);
}

void SubNavScene::switchGroup(const std::string& group) {
    // The group must be stored before the reload, because `willEnter` reads it there.
    Player::me()->setProcessString(groupMemory(), group);
    VDirector::getInstance()->reloadCurrentScene("switch_group", false);
}

}  // namespace qm
