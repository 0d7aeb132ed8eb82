/*
 * Shows an order form with the address, the good and the ways to pay. The good's details are
 * fetched once into instanceData, next to the "ship_to" address that the edit panel can replace.
 * The order requests take their address from there. Coins or gems are spent directly, perhaps
 * after a notice; otherwise payment goes through a PayController or a panel with codes. A
 * confirmed order ends in finishPurchase, which for codes happens in that other panel.
 */
#include "mall/order/GoodOrderPanel.h"

#include "mall/Goods.h"
#include "mall/MallParts.h"
#include "mall/order/GoodAddrPanel.h"
#include "mall/order/GoodCodePayPanel.h"
#include "mall/order/PayController.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

void addAddressRow(Node* box, const char* icon, const char* caption, const std::string& value, float y) {
    putSprite(icon).at(440, y).in(box);
    putLabel(caption, 32).anchored(anchor::kLeft).at(475, y).in(box);
    putLabel(value, 32).anchored(anchor::kLeft).at(627, y).in(box);
}

// A notice that does not parse as markup is shown as a plain centred paragraph instead.
RefPtr<Node> makeNotice(const std::string& notice) {
    if (auto text = VHtml::create(notice, 1050); !text->hasError()) return text;
    return putParagraph(notice, 48, 1050, TextAlign::Center, kWhite, kBoldFont).node();
}

}  // namespace

void GoodOrderPanel::willLoad() {
    prepareMallPanel(this);
    logPageView(format("/Quillmoor/item_order.shtml?id=%d", goodId()));
    traceStep(format("mall-order.%d", goodId()));
    // An address that comes back from the edit panel must be stored before the return below, which
    // is taken whenever the good is already loaded.
    if (hasPopData("address")) setInstanceData("ship_to", popData);
    if (instanceData.has("data")) return;

    setLoading(blockingSpinner());
    const auto onDetail = [this, done = pendingTask(this)](bool ok, const std::string& message, const Json& result) {
        // This replaces the whole of instanceData, so both keys are set together. The address
        // starts as the one that the service sent with the good.
        if (ok) instanceData = {{"data", result["data"]}, {"ship_to", result["data"]["addr"]}};
        done(ok, message);
    };
    Player::me()->act({{"type", "good_detail"}, {"id", goodId()}}, onDetail, this);
}

void GoodOrderPanel::willEnter() {
    box_ = addDialog<SmallTitleBox>(this);
    addAddress();
    addGood();
    addPayButtons();
}

void GoodOrderPanel::addAddress() {
    const Address shipTo = Address::of(instanceData["ship_to"]);
    auto* area = putNineSlice("g_inner_box_s9.png", 1200, 240).at(968, middleY() + 187).in(box_);
    putSprite("mall_box_bottom.png").anchored(anchor::kBottom).at(596, 22).in(area);
    addAddressRow(box_, "mall_vl_receiver.png", "收件人：", shipTo.receiver, middleY() + 260);
    addAddressRow(box_, "mall_vl_mobile.png", "联系方式：", shipTo.mobile, middleY() + 200);
    addAddressRow(box_, "mall_vl_address.png", "收件地址：", shipTo.address, middleY() + 140);

    // The address is captured by value, and its JSON has the very keys that GoodAddrPanel reads
    // from its intent.
    const auto edit = [shipTo] { openPanel<GoodAddrPanel>(shipTo.toJson()); };
    // Only the address part decides between filling in and confirming; a missing receiver or
    // mobile does not change the title.
    if (shipTo.address.empty()) {
        box_->setTitle("", "填写订单");
        putButton("mall_sedit", edit).at(1380, middleY() + 145).named("edit").in(box_);
    } else {
        box_->setTitle("", "确认订单");
        putButton("mall_edit", edit).at(1420, middleY() + 200).named("edit").in(box_);
    }
}

void GoodOrderPanel::addGood() {
    auto* area = putGroup({1310, 430}).at(310, middleY() - 320).in(box_);
    putGoodPicture(detailPicture(good()), 340).at(290, 216).in(area);
    // Takes the text function as a parameter because putGoodsText may compose twice, the second
    // time with the name escaped.
    const auto goodName = [this](TextOf text) {
        return format("<div textAlign=\"left\" fontSize=\"42\" lineHeight=\"56\"><p color=\"#fefb00\">%s</p></div>",
                      text(good()["name"]));
    };
    putGoodsText(720, goodName).anchored(anchor::kTopLeft).at(495, 306).in(area);
    putBitmapText("mall_money_font", Price::of(good()).text()).anchored(anchor::kLeft).at(495, 185).in(area);
}

void GoodOrderPanel::addPayButtons() {
    const float y = middleY() - 360;
    // The sale type comes from the intent and not from the loaded good, so whoever opens the panel
    // has to pass it.
    if (static_cast<SaleType>(intent["sale_type"].asInt()) == SaleType::OrderForCoinsOrGems) {
        // A good with a "remind" text shows that notice first, and the order is placed only once
        // it is accepted.
        putButton("mall_confirm", [this] { good().has("remind") ? confirmGemOrder() : gemOrder(); })
            .at(kMiddleX, y)
            .in(box_);
    } else {
        putButton("mall_shao", [this] { orderByCode(); }).at(700, y).in(box_);
        putButton("mall_pay", [this] { order(); }).at(1220, y).in(box_);
    }
}

// Built when a button is tapped, so it carries the address in "ship_to" at that moment. The type
// selects the service's action, and the rest is the same for each order.
RequestParams GoodOrderPanel::orderAction(const char* type, const char* payType) const {
    return Address::of(instanceData["ship_to"]).appendedTo({{"type", type}, {"id", goodId()}, {"paytype", payType}});
}

void GoodOrderPanel::confirmGemOrder() {
    // The form is hidden and not removed, so that backToForm can bring the same one back. The
    // notice therefore goes into root and not into the box, where it would be hidden too.
    box_->setVisible(false);
    auto* notice = put(SmallTitleBox::create(false, true, true)).named("notice").in(root);
    const auto backToForm = [this, notice] {
        notice->removeFromParent();
        box_->setVisible(true);
        box_->comeIn();
    };
    // Closing the notice leads back to the form without ordering; accepting it leads back as well
    // and then orders.
    notice->closeCallback = backToForm;
    put(makeNotice(good()["remind"].asString())).at(kMiddleX, middleY() + 50).in(notice);
    const auto accept = [this, backToForm] {
        backToForm();
        gemOrder();
    };
    putButton("g_confirm", accept).at(kMiddleX, middleY() - 360).in(notice);
}

void GoodOrderPanel::gemOrder() {
    const auto onSold = [this](const Json& result) { finishPurchase(this, goodId(), result["msg"], result); };
    // Only a successful answer reaches onSold, which closes this panel.
    actBehindOverlay(this, orderAction("good_sell", "wxpay"), onSold, {.overlay = blockingSpinner()});
}

void GoodOrderPanel::order() {
    // An earlier one may still be waiting for the host, and would take this payment's result as its own.
    root->removeChildByName("payctrl");
    auto* payment = put(PayController::create(orderAction("good_order", "wxpay"), "good_order_result", "wxpay"))
                        .named("payctrl")
                        .in(root);
    // The status arguments are not looked at: when this runs, the purchase is finished with the
    // result's message.
    payment->payResultCallback = [this](int, bool, const std::string&, const Json& result) {
        finishPurchase(this, goodId(), result["message"], result);
    };
    traceStep(format("mall-wxpay.%d", goodId()));
}

void GoodOrderPanel::orderByCode() {
    const auto showCodes = [this](const Json& result) {
        const auto codes = GoodCodePayPanel::create();
        // The codes have to be set before the panel opens, because its willEnter reads them from
        // its instance data.
        codes->setInstanceData("data", result["data"]);
        // The codes take the place of this form, so it is the new panel that finishes the
        // purchase, using the good's id from its intent.
        openPanel(codes, {{"id", goodId()}}, START_REPLACE);
    };
    actBehindOverlay(this, orderAction("good_order", "codes"), showCodes, {.overlay = blockingSpinner()});
}

}  // namespace qm
