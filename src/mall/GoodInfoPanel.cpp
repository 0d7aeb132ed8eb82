/*
 * Shows one good with picture, name, brief and price, and below them its long description when it
 * has one. willEnter looks the good up by the intent's id, logs the view and works out the sale
 * type once. That type picks the button's caption and, through buy(), the panel that replaces this
 * one.
 */
#include "mall/GoodInfoPanel.h"

#include "engine/render/DrawNode.h"
#include "mall/BuyConfirmPanel.h"
#include "mall/MallParts.h"
#include "mall/order/GoodOrderPanel.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr float kTextWidth = 970;

// The strike is drawn as a child of the label and measured from it, so it fits a price of any
// length. It slants from 60% of the height at the left end to 40% at the right: for a label 40
// high, from 24 to 16.
RefPtr<Node> makeStruckPrice(double listPrice) {
    constexpr Color kGrey{171, 171, 171};
    const auto label = putLabel(format("定价%.2f", listPrice), 32, kGrey).node();
    put(DrawNode::create())
        .in(label)
        ->drawSegment({0, label->height() * 0.6f}, {label->width(), label->height() * 0.4f}, 1, kGrey);
    return label;
}

// Coins and gems fit in one rich text. A money price needs a row of separate nodes, because the
// struck list price beside it carries a drawn line.
RefPtr<Node> makePriceLine(const Json& good) {
    const Price price = Price::of(good);
    if (!price.isMoney()) {
        return VHtml::create(
            format("<div fontSize=\"42\">商品金额：<span color=\"#ff0\">%s%s</span></div>", price.amount, price.unit()),
            kTextWidth);
    }
    const auto row = VRowLayout::create();
    row->addChild(putLabel("商品金额：", 42).node());
    row->addChild(putLabel(price.text(), 42, {255, 255, 0}).node());
    row->addChild(makeStruckPrice(good["list_price"].asDouble()), -0.1f, 30);
    return row;
}

RefPtr<Node> makeSummary(const Json& good) {
    auto block = Node::create({1520, 430});
    putGoodPicture(detailPicture(good), 400).at(270, 230).in(block);
    const auto nameAndBrief = [&](TextOf text) {
        return format("<div textAlign=\"left\" fontSize=\"42\"><p><span color=\"#FF0\">%s</span></p><p>%s</p></div>",
                      text(good["name"]), text(good["brief"]));
    };
    putGoodsText(kTextWidth, nameAndBrief).anchored(anchor::kTopLeft).at(492, 430).in(block);
    put(makePriceLine(good)).anchored(anchor::kLeft).at(492, 72).in(block);
    return block;
}

// Without "detail" the summary stands alone in the middle of the box. Otherwise it becomes the
// first entry of a scrolling column, so it moves along with the long text.
void addDescription(Node* box, const Json& good) {
    if (!good.has("detail")) {
        put(makeSummary(good)).anchored(anchor::kCenter).at(kMiddleX, middleY() + 20).in(box);
        return;
    }
    const auto column = VLinearLayout::create();
    column->addChild(makeSummary(good));
    column->addChild(VHtml::create(good["detail"].asString(), 1540));
    putScrollColumn(column, {1600, 850}, 40, 160).at(160, middleY() - 450).in(box);
}

}  // namespace

void GoodInfoPanel::willLoad() {
    prepareMallPanel(this);
}

void GoodInfoPanel::willEnter() {
    const int id = intent["good_id"].asInt();
    logPageView(format("/Quillmoor/item_detail.shtml?id=%d", id));
    traceStep(format("mall-good.%d", id));

    const Json& good = Player::me()->getGoodById(id);
    auto* box = addDialog<TitleBox>(this);
    putSprite("mall_info_title.png").at(kMiddleX, middleY() + 445).z(5).in(box);
    addDescription(box, good);

    const SaleType saleType = saleTypeOf(good);
    // Only an order for money gets the ordering caption. An order for coins or gems reads as an
    // exchange, yet buy() still sends it to the order form.
    const char* caption = saleType == SaleType::OrderForMoney ? "立即下单" : "立即兑换";
    putTextButton(caption, "bm", [this, id, saleType] { buy(id, saleType); }).at(kMiddleX, middleY() - 460).in(box);
}

// Both panels open with START_REPLACE, so closing them doesn't lead back here. The sale type
// travels as an int because the intent is Json.
void GoodInfoPanel::buy(int goodId, SaleType saleType) {
    if (saleType == SaleType::Exchange) return openPanel<BuyConfirmPanel>({{"good_id", goodId}}, START_REPLACE);
    openPanel<GoodOrderPanel>({{"good_id", goodId}, {"sale_type", static_cast<int>(saleType)}}, START_REPLACE);
}

}  // namespace qm
