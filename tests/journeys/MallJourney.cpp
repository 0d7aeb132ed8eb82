/*
 * Plays purchases in the mall from the goods page to the item owned: exchanges for coins or gems,
 * and orders paid through the host or by QR code. A payment is told in steps that each test orders
 * as it needs. launchPayment() brings the pay data to the host, host::onPayResult() gives the
 * host's word, and service.reportPayment() makes the service agree. Launches are counted from the
 * host's recorded calls, and polls from the requests that reached the service.
 */
#include "base/JsonTools.h"
#include "data/player/Player.h"
#include "framework/VEventDispatcher.h"
#include "mall/MallPanel.h"
#include "mall/order/GoodOrderPanel.h"
#include "platform/host/HostCallbacks.h"
#include "tests/support/Road.h"

namespace qm::test {
namespace {

// Seconds given to a panel to finish opening before it is pictured or tapped.
constexpr float kPopIn = 1.3f;

class MallJourney : public Road {
protected:
    void openMall() {
        startSignedIn();
        openMenuEntry("mall");
        awaitPanel<MallPanel>();
        pupil.wait(kPopIn);
    }
    void openOrderForm(const std::string& tile) {
        // The address is set before openMall() signs in, so the app loads it with the user and the
        // form opens already filled.
        service.editUser([](Json& user) {
            user.at("address") = {{"receiver", "林小岚"}, {"mobile", "13800138000"}, {"address", "云朵路 8 号"}};
        });
        openMall();
        // good_4 is paid for in gems, and its button has other words than those of the goods sold
        // for money.
        pupil.tap(tile).tap(tile == "good_4" ? "立即兑换" : "立即下单");
        awaitPanel<GoodOrderPanel>();
    }
    // Types into the field that has the focus, so the caller has to tap "receiver" first.
    void typeAddress() {
        pupil.type("林小岚").tap("mobile").type("13800138000").tap("address").type("晴川市云朵路 8 号");
    }

    std::size_t launches() const { return host.calls(host::weixin::kWxpay).size(); }
    // Taps the button and gives the pay data that reached the host.
    Json launchPayment(const std::string& button = "mall_pay") {
        // The host keeps the calls of earlier payments too. Waiting for more than were there
        // before makes sure that back() is the new one and not a cancelled one.
        const auto before = launches();
        pupil.tap(button).waitUntil([&] { return launches() > before; }, "the payment to start");
        return Json::parse(host.calls(host::weixin::kWxpay).back().at(0).asString());
    }
    std::size_t polls() const { return service.actions("good_order_result").size(); }
    // Counts what the service holds, which the app's own screen cannot influence.
    int itemsOwned() const { return service.user()["mall_items"].size(); }
};

TEST_F(MallJourney, AFrameIsExchangedAndWorn) {
    openMall();
    pupil.picture("mall-goods");
    pupil.tap("tab_rules").wait(0.1f).picture("mall-rules");
    pupil.tap("tab_dress").wait(0.5f).picture("mall-dress");
    pupil.tap("good_101").wait(kPopIn).picture("mall-exchange-frame");
    pupil.tap("mall_confirm").waitFor("item_1 > star_container").wait(kPopIn).picture("mall-items");
    EXPECT_EQ(pupil.read("mall_gems"), "90");
    // Renewal is on unless the pupil changes it, which is why the tap on "renew" below turns it
    // off.
    EXPECT_EQ(service.actions("buy_by_id").at(0).param("renew"), "1");

    pupil.tap("item_1")
        .tap("立即使用")
        .waitFor("卸下装扮")
        .tap("renew")
        .waitFor("已关闭自动续费")
        .wait(4)
        .picture("mall-item-frame");
    EXPECT_EQ(Player::me()->getProfile()["frame_id"], 101);
    pupil.back().waitFor("item_1").wait(kPopIn);
    // The star was there after the exchange and must be gone once the item has been opened.
    EXPECT_FALSE(pupil.sees("star_container"));
    pupil.tap("tab_dress").tap("good_101").waitFor("卸下装扮");
}

// The items list the time magic once, with as many as the pupil holds: what a stage offers to spend.
TEST_F(MallJourney, TheTimeMagicIsListedOnceWithTheCountHeld) {
    openMall();
    pupil.tap("good_1").wait(kPopIn).tap("mall_confirm").waitFor("item_1").wait(kPopIn);
    // One exchange adds one, so 4 means that the pupil held 3 before; the second exchange makes it
    // 5 in the same row.
    EXPECT_EQ(pupil.read("item_1"), "4");
    pupil.tap("tab_goods").tap("good_1").wait(kPopIn).tap("mall_confirm").waitFor("item_1").wait(kPopIn);
    EXPECT_EQ(pupil.read("item_1"), "5");
    EXPECT_FALSE(pupil.sees("item_2"));
    EXPECT_EQ(Player::me()->getItems()["1"][0]["count"], 5);
    EXPECT_EQ(Player::me()->getMallItems()["1"][0]["name"], "时之刻印") << "as the stage calls it";
}

TEST_F(MallJourney, ARefusedExchangeReturnsToTheSamePage) {
    // The bare "<" in the name must be shown as it is and not be taken for the start of a tag. The
    // change comes before the mall is opened, so the page is built from it.
    service.editContent("mall/mall", [](Json& mall) { findById(mall.at("goods"), 9)->at("name") = "望远镜 <10倍"; });
    openMall();
    // good_9 is reached by "next", so seeing it again after the refusal proves the return to that
    // page and not to the first.
    pupil.tap("next").tap("good_9").waitFor("兑换望远镜 <10倍么？").tap("mall_confirm").waitFor("good_9");
    EXPECT_EQ(itemsOwned(), 0);
    EXPECT_EQ(pupil.read("mall_coins"), "6800");
}

TEST_F(MallJourney, AnExchangedGoodIsMailedLater) {
    openMall();
    pupil.tap("good_2").wait(kPopIn).picture("mall-exchange");
    // The first confirmation has no address and must be refused, with the form left open to be
    // filled in.
    pupil.tap("mall_confirm").tap("item_1").tap("立即邮寄").tap("确认").waitFor("请先填写收件地址").tap("receiver");
    typeAddress();
    pupil.tap("确认").waitFor("查看信息").wait(4).picture("mall-item-parcel");
    EXPECT_EQ(service.user()["mall_items"][0]["ship_to"]["address"], "晴川市云朵路 8 号");
}

TEST_F(MallJourney, APaidOrderAppearsOnlyOnceTheServiceConfirmsIt) {
    openMall();
    pupil.tap("good_5").wait(kPopIn).picture("mall-detail");
    pupil.tap("立即下单").waitFor("填写订单").tap("edit").tap("保存并使用").waitFor("收件人不能为空").tap("receiver");
    typeAddress();
    pupil.wait(4).picture("mall-address");
    pupil.tap("保存并使用").waitFor("确认订单").wait(kPopIn).picture("mall-order");

    launchPayment();
    // A cancelled payment must take its "payctrl" away and leave the order form ready for another
    // try.
    host::onPayResult(PayResult::Cancelled, 0, "");
    pupil.waitFor("你已取消支付").waitUntilGone("payctrl");

    const Json payData = launchPayment();
    // The pupil comes back without any result from the host. That is worth a single poll, and the
    // loading sign must not stay.
    host::onSystemEvent(SystemEventCode::AppResumed);
    pupil.wait(3);
    EXPECT_EQ(polls(), 1);
    EXPECT_FALSE(pupil.sees("loading_query"));

    host::onPayResult(PayResult::Paid, 0, "");
    pupil.wait(5);
    // Polling goes on after the host's result, but the item may appear only when the service has
    // the payment too.
    EXPECT_EQ(itemsOwned(), 0) << "the host's word is no proof";
    service.reportPayment(payData);
    pupil.waitFor("item_1 > star_container");
    EXPECT_EQ(itemsOwned(), 1);
}

TEST_F(MallJourney, APaymentThatNeverArrivesIsSaidSoAfterFiftyPolls) {
    openOrderForm("good_5");
    launchPayment();
    VEventDispatcher::getInstance()->dispatchEvent("pay_callback", {{"errCode", "0"}});
    pupil.waitFor("支付错误，请重试");
    EXPECT_EQ(polls(), 0) << "only the integer 0 is paid";

    launchPayment();
    host::onPayResult(PayResult::Paid, 0, "");
    // The wait has to outlast all fifty polls: 110 s leaves about 2 s for each.
    pupil.waitFor("尚未收到你的付款", 110);
    EXPECT_EQ(polls(), 50);
}

TEST_F(MallJourney, AnAbandonedOrderDoesNotHearOfTheNextPayment) {
    openOrderForm("good_6");
    pupil.tap("mall_pay").waitFor("confirm_box").wait(kPopIn).picture("mall-pay-confirm");
    // The order has been made by now and is left unpaid, so the next tap makes a second one.
    pupil.back();
    EXPECT_FALSE(pupil.sees("payctrl"));

    pupil.tap("mall_pay").waitFor("confirm_box");
    EXPECT_EQ(launches(), 0);
    // The service knows of the payment before the host reports it, so the first poll already
    // succeeds.
    service.reportPayment(launchPayment("g_confirm"));
    host::onPayResult(PayResult::Paid, 0, "");
    pupil.waitFor("item_1");
    // A listener left over from the abandoned order would add a poll of its own for order 1.
    ASSERT_EQ(polls(), 1);
    EXPECT_EQ(service.actions("good_order_result")[0].param("order_id"), "2");
}

TEST_F(MallJourney, AnOrderWithoutAnIdIsNotPaid) {
    openOrderForm("good_5");
    // Set only once the form is open: it edits every reply from here on, and each must have a
    // result with data in it.
    service.rewriteReplies(
        [](const demo::Request&, Json& reply) { reply.at("result").at("data").RemoveMember("order_id"); });
    pupil.tap("mall_pay").waitFor("启动支付失败");
    EXPECT_EQ(launches(), 0);
}

TEST_F(MallJourney, AQrOrderIsPolledUntilSomebodyPaysIt) {
    openOrderForm("good_5");
    pupil.tap("mall_shao").waitFor("扫码支付").wait(kPopIn).picture("mall-qr");
    pupil.tap("vip_complete").waitFor("尚未收到你的付款");
    // Asked by the button, the app gives up after three polls instead of fifty, and the button can
    // be tapped again.
    EXPECT_EQ(polls(), 3);
    service.reportPayment({{"order_id", 1}});
    pupil.tap("vip_complete").waitFor("item_1 > star_container");
}

TEST_F(MallJourney, AGemOrderWaitsForItsNoticeToBeAccepted) {
    openOrderForm("good_4");
    pupil.tap("mall_confirm").waitFor("notice").wait(kPopIn).picture("mall-order-notice");
    pupil.tap("notice > close");
    // Closing the notice is a refusal, so no order may have reached the service; only "g_confirm"
    // sends it.
    EXPECT_TRUE(service.actions("good_sell").empty());
    pupil.tap("mall_confirm").tap("g_confirm").waitFor("item_1");
    EXPECT_EQ(pupil.read("mall_gems"), "40");
}

TEST_F(MallJourney, AParcelForGemsIsOrderedWithAnAddressThoughItAsksForNoDetailPage) {
    // Index 3 is the fourth good, good_4, which loses its mark for a detail page.
    service.editContent("mall/mall", [](Json& mall) { mall.at("goods").elements()[3].RemoveMember("show_desc"); });
    openOrderForm("good_4");
    pupil.wait(kPopIn).picture("mall-order-parcel");
    pupil.tap("mall_confirm").tap("g_confirm").waitFor("item_1");
    // buy_by_id, which serves the plain exchanges, would leave the parcel without an address, so
    // the order has to go through good_sell.
    EXPECT_TRUE(service.actions("buy_by_id").empty());
    ASSERT_EQ(service.actions("good_sell").size(), 1);
    EXPECT_EQ(service.actions("good_sell").at(0).param("address"), "云朵路 8 号");
}

}  // namespace
}  // namespace qm::test
