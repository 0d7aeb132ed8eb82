/*
 * Pages through the products of the group in the intent and opens the scene of the one picked,
 * handing on the FamilyPlace this scene came with.
 */
#include "navigation/grade/family/NewSubNav.h"

#include "navigation/grade/NavHelper.h"
#include "navigation/grade/ProductPager.h"
#include "navigation/grade/family/NavMenuFrag.h"
#include "navigation/menu/MenuFragment.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void NewSubNav::willLoad() {
    if (!isReturning()) trackEvent("new_subnav", FamilyPlace::of(intent).toParams());
    ProductPager::prepare(this);
}

void NewSubNav::willEnter() {
    const Json& products = intent["data"]["products"];
    // Without a product list the scene closes before anything is built.
    if (products.isNull()) return finish();

    const auto place = FamilyPlace::of(intent);
    // `place` is captured by value because the pager keeps this callback after willEnter has
    // returned. A product type without a scene is ignored.
    const auto openProduct = [place](ProductType type, int productId) {
        if (const auto scene = NavHelper::getProductScene(type, productId)) openScene(scene, place.toIntent());
    };
    ProductPager::addTo(this, place.section, products, openProduct)->setX(190);
    MenuFragment::addTo(this, MenuFragment::Mode::BarOnly);
    NavMenuFrag::addTo(this);
}

}  // namespace qm
