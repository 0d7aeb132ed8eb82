#pragma once

#include <functional>
#include <string>

#include "framework/VScene.h"
#include "navigation/grade/ProductType.h"
#include "ui/containers/VPageLayout.h"

namespace qm {

// Product cards, three to a page, as "style_subnav.json" draws and places them.
class ProductPager : public VPageLayout {
public:
    using OnOpen = std::function<void(ProductType type, int productId)>;

    // The part of willLoad that the scenes of product pages share: their name, scenery and first page.
    static void prepare(VScene* scene);
    // Adds the pager, named "page_layout", at the scene's instance data "current_pageno", and slides its cards in.
    // `onOpen` runs for a tap on a product that is open; the others only tell why they are not.
    static ProductPager* addTo(VScene* scene, int section, Json products, OnOpen onOpen);

    ProductPager(Json products, std::string logoPath, OnOpen onOpen);

private:
    void renderProductCard(Node* page, const Json& product, int slot);
    void openProduct(const Json& product);
    void comeIn();

    Json products_;
    std::string logoPath_;
    OnOpen onOpen_;
};

}  // namespace qm
