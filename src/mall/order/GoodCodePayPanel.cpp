/*
 * Shows two payment codes and polls the service for the order's result on a timer. A successful
 * poll finishes the purchase and closes the panel. Tapping the button to say that payment is done
 * covers the panel with a spinner and leaves a few last polls to confirm it.
 */
#include "mall/order/GoodCodePayPanel.h"

#include "mall/MallParts.h"
#include "mall/order/PayController.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// At one poll every 2 seconds after a delay of 5, these last for over three minutes.
constexpr int kMostPolls = 100;
constexpr int kPollsAfterClaim = 3;

void addCode(Node* box, float x, const char* party, const Json& url, const char* caption) {
    putSprite(format("vip_%s_box.png", party)).at(x, middleY()).in(box);
    putSprite(format("vip_%s_logo.png", party)).at(x, middleY() + 208).in(box);
    putRemoteImage(url.asString(), {320, 320}).at(x, middleY()).in(box);
    putLabel(caption, 32).at(x, middleY() - 230).in(box);
}

}  // namespace

void GoodCodePayPanel::willLoad() {
    prepareMallPanel(this);
    addDependTexture("vip.plist", "vip.png");
    setLoading(blockingSpinner());
}

void GoodCodePayPanel::willEnter() {
    traceStep(format("mall-codes.%d", intent["id"].asInt()));
    auto* box = addDialog<SmallTitleBox>(this, "扫码支付");
    addCode(box, 660, "wx", instanceData["data"]["wxcode"], "扫一扫微信支付");
    addCode(box, 1240, "ali", instanceData["data"]["alicode"], "扫一扫支付宝支付");
    putButton("vip_complete", [this] { claimPaid(); }).at(kMiddleX, middleY() - 360).in(box);

    pollInFlight_ = false;
    pollsLeft_ = kMostPolls;
    root->schedule("order_result", {.interval = 2, .delay = 5}, [this] { poll(); });
}

void GoodCodePayPanel::claimPaid() {
    claimedPaid_ = true;
    // This replaces the remaining count, whether 80 or 0. The timer keeps running after the polls
    // are used up, so a late claim starts them again.
    pollsLeft_ = kPollsAfterClaim;
    put(blockingSpinner()).named("conn").in(root);
}

void GoodCodePayPanel::poll() {
    // Only one request runs at a time. A tick that finds one in flight is skipped and does not use
    // up a poll.
    if (pollInFlight_ || pollsLeft_ <= 0) return;
    pollInFlight_ = true;
    --pollsLeft_;
    const RequestParams action{{"type", "good_order_result"},
                               {"order_id", instanceData["data"]["order_id"].asInt()},
                               {"success", claimedPaid_ ? 1 : 0}};
    Player::me()->act(
        action, [this](bool ok, const std::string&, const Json& result) { onPolled(ok, result); }, this);
}

void GoodCodePayPanel::onPolled(bool ok, const Json& result) {
    pollInFlight_ = false;
    if (ok) return finishPurchase(this, intent["id"].asInt(), result["message"], result);
    // Failures stay silent while polls remain, or if the pupil has claimed nothing. After a claim,
    // the last failure lifts the spinner and says so.
    if (pollsLeft_ > 0 || !claimedPaid_) return;
    root->removeChildByName("conn");
    toastError(kPaymentNotArrived);
}

}  // namespace qm
