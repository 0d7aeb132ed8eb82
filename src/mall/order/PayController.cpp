/*
 * Carries a payment from order to confirmation as a chain of callbacks. Entering sends the order
 * action, and its reply fills orderId_ and payData_, on which the channel launch and the polls
 * rely. Host results and app resumes both lead to startUpdateStatus, which adds to one shared
 * budget of polls. The chain ends when the controller leaves its parent: on a confirmed order,
 * through giveUp, or when the confirmation box is closed.
 */
#include "mall/order/PayController.h"

#include "platform/host/HostCallbacks.h"
#include "services/OpenUtils.h"
#include "services/QuillOpenUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// With a tick every 2 seconds this is about 100 seconds of asking. Slow replies stretch it,
// because a tick that finds a request in flight uses up no poll.
constexpr int kPollsAfterPaid = 50;

// An empty type, and "open" while its setting is off, become "wxpay". Other types pass unchanged,
// even ones that launchChannel does not name.
std::string usablePayType(const std::string& payType) {
    const bool partnerIsOff = payType == "open" && !Settings::getInstance()->get("open")["pay"]["enable"].isTrue();
    return payType.empty() || partnerIsOff ? "wxpay" : payType;
}

// For a failure the host's own text wins over the general one. Any other code gives an empty text,
// which giveUp takes as leaving without a toast.
std::string failureText(PayResult code, const std::string& extra) {
    if (code == PayResult::Cancelled) return "你已取消支付";
    if (code == PayResult::Failed) return extra.empty() ? "支付错误，请重试" : extra;
    return {};
}

}  // namespace

RefPtr<PayController> PayController::create(RequestParams params, std::string resultType, const std::string& payType) {
    return makeRef<PayController>(std::move(params), std::move(resultType), payType);
}

PayController::PayController(RequestParams params, std::string resultType, const std::string& payType)
    : orderAction_(std::move(params)), resultType_(std::move(resultType)), payType_(usablePayType(payType)) {
    // The type sent is the one after the fallback, so onOrdered can hold the reply against the
    // same value.
    orderAction_.emplace_back("pay_type", payType_);
    put(ConnectionPanel::create(true, "正在启动微信支付")).named("loading").in(this);
}

void PayController::onEnter() {
    Layer::onEnter();
    auto* events = VEventDispatcher::getInstance();
    events->addEventListener(
        "pay_callback", [this](const Json& result) { onHostResult(result); }, this);
    events->addEventListener(
        "sys_app_resume", [this](const Json&) { onAppResumed(); }, this);

    // The back key is taken only while the confirmation box is open, and there it ends the
    // payment.
    const auto closeConfirmation = [this](int key) {
        if (key != KEY_BACK || !child("confirm_box")) return false;
        removeFromParent();
        return true;
    };
    VDirector::getInstance()->addKeyPressListener(closeConfirmation, this);

    const auto onReply = [this](bool ok, const std::string& message, const Json& result) {
        ok ? onOrdered(result["data"]) : giveUp(message);
    };
    Player::me()->act(orderAction_, onReply, this);
}

// The callbacks capture a bare `this`, so they are withdrawn here under the same key with which
// onEnter registered them.
void PayController::onExit() {
    Client::getInstance()->removeCallback(this);
    VEventDispatcher::getInstance()->removeEventListener(this);
    VDirector::getInstance()->removeKeyPressListener(this);
    Layer::onExit();
}

// A reply for another pay type is refused too, because launchChannel goes by payType_ and would
// hand the data to the wrong channel.
void PayController::onOrdered(const Json& order) {
    // An order without an id could be paid but never confirmed.
    if (order["pay_type"] != payType_ || order["order_id"].asInt() < 1) return giveUp("启动支付失败");
    orderId_ = order["order_id"].asInt();
    // Without a "pay_data" member the whole order serves as the channel's data.
    payData_ = (order.has("pay_data") ? order["pay_data"] : order).dump();

    // The delayed removal runs on this very overlay, so it does not touch a second "loading" that
    // launchChannel may add for "inapp" in the meantime.
    if (auto* loading = child("loading")) loading->runAction(sequence(delay(0.2f), removeSelf()));
    order["comfirm_box"].asInt() > 0 ? askToConfirm(order["confirm_html"].asString()) : launchChannel();
}

void PayController::askToConfirm(const std::string& markup) {
    auto* box = addPopupBox(this, "confirm_box");
    // Closing the box abandons an order that exists but has not reached a channel yet. The confirm
    // button therefore removes the box by name and leaves the controller in place.
    box->closeCallback = [this] { removeFromParent(); };
    putRichText(markup, 1000).at(kMiddleX, middleY() + 50).z(1).in(box);
    const auto confirm = [this] {
        removeChildByName("confirm_box");
        launchChannel();
    };
    putButton("g_confirm", confirm).at(kMiddleX, middleY() - 360).in(box);
}

void PayController::launchChannel() {
    if (payType_ == "thirdpay") {
        OpenUtils::thirdpay(payData_);
    } else if (payType_ == "open") {
        QuillOpenUtils::pay(payData_);
    } else if (payType_ == "mitv") {
        OpenUtils::mipay(payData_);
    } else if (payType_ == "ifly") {
        OpenUtils::iflypay(payData_);
    } else if (payType_ == "inapp") {
        OpenUtils::inAppPay(payData_);
        // This overlay stays until the host reports or the app resumes, as both remove "loading".
        put(ConnectionPanel::create(false, "")).named("loading").in(this);
    } else {
        OpenUtils::wxpay(payData_);
    }
}

void PayController::onHostResult(const Json& result) {
    removeChildByName("loading");
    // Once paid, later results are ignored: a late cancellation cannot undo the payment, and a
    // repeated "paid" cannot add another 50 polls.
    if (!result.has("errCode") || hostResult_ == HostResult::Paid) return;

    const auto code = static_cast<PayResult>(result["errCode"].asInt(static_cast<int>(PayResult::Failed)));
    hostResult_ = code == PayResult::Paid ? HostResult::Paid : HostResult::NotPaid;
    if (code == PayResult::Paid) {
        trackEvent("pay_confirm");
        // "Paid" from the host only starts the questions to the service. onConfirmed is what ends
        // them well.
        startUpdateStatus(kPollsAfterPaid);
    } else if (!pollInFlight_) {
        // Skipped while a poll is in flight, since its reply may still confirm the order. If it
        // does not, stopPolling gives up later, without a toast. Otherwise the scheduler runs
        // giveUp after this event callback has returned.
        scheduleOnce("schedule_delay", 0,
                     [this, message = failureText(code, result["extra"].asString())] { giveUp(message); });
    }
}

void PayController::onAppResumed() {
    removeChildByName("loading");
    // The user may have paid although no result has come in, so a single poll asks.
    if (hostResult_ == HostResult::Awaited) startUpdateStatus(1);
}

// Budgets add up: a resume followed by "paid" before the first poll leaves 1 + 50 = 51. Scheduling
// anew makes the first poll follow after 0.05 seconds instead of waiting out the old interval.
void PayController::startUpdateStatus(int count) {
    if (orderId_ < 1) return;
    pollsLeft_ += count;
    if (!child("loading_query")) put(ConnectionPanel::create(true, "正在等待支付完成")).named("loading_query").in(this);
    unschedule("order_result");
    schedule("order_result", {.interval = 2, .delay = 0.05f}, [this] { poll(); });
}

void PayController::poll() {
    // This test comes before the budget test, so the reply to the last poll is awaited before
    // polling stops.
    if (pollInFlight_) return;
    if (pollsLeft_ <= 0) return stopPolling();

    pollInFlight_ = true;
    --pollsLeft_;
    // A failed reply ends nothing; the next tick asks again as long as polls are left.
    const auto onReply = [this](bool ok, const std::string& message, const Json& result) {
        pollInFlight_ = false;
        if (ok) onConfirmed(message, result);
    };
    Player::me()->act(
        {{"type", resultType_}, {"order_id", orderId_}, {"success", hostResult_ == HostResult::Paid ? 1 : 0}}, onReply,
        this);
}

void PayController::stopPolling() {
    unschedule("order_result");
    removeChildByName("loading_query");
    // The app can come back before the host reports, so the controller stays to hear that result.
    if (hostResult_ != HostResult::Awaited) giveUp(hostResult_ == HostResult::Paid ? kPaymentNotArrived : "");
}

void PayController::onConfirmed(const std::string& message, const Json& result) {
    removeFromParent();
    if (payResultCallback) payResultCallback(orderId_, true, message, result);
}

void PayController::giveUp(const std::string& message) {
    if (!message.empty()) toastError(message);
    removeFromParent();
}

}  // namespace qm
