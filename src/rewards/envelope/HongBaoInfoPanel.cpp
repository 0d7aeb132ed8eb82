/*
 * Shows the wallet and carries out binding, unbinding and withdrawal. What depends on the wallet's
 * data lives in container_, which refresh() empties and builds again from Player; the rest hangs
 * in root and is built once. The actions do not touch the balance themselves. Events make Player
 * read the wallet again, and "reset_pocket" makes the panel redraw.
 */
#include "rewards/envelope/HongBaoInfoPanel.h"

#include "rewards/envelope/EnvelopeParts.h"
#include "rewards/envelope/HongBaoHistoryPanel.h"
#include "rewards/envelope/Wallet.h"
#include "services/OpenUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {

void HongBaoInfoPanel::willLoad() {
    addDependTexture("hongbao.plist", "hongbao.png");
    // Without a positive "load_data" the panel shows the wallet as Player already holds it.
    if (intent["load_data"].asInt() <= 0) return;
    increaseTask();
    // The task is closed whatever the reply says, so a failed read does not hold up the panel.
    Player::me()->preload(
        {{"type", "pocket"}}, [this](bool, const std::string&) { decreaseTask(); }, this);
}

void HongBaoInfoPanel::willEnter() {
    name = "hongbao_info";
    logPageView("/Quillmoor/pocket.shtml");
    putVeil(kWalletPaper).in(root);
    addBackdropDecoration(root);
    putSprite("h_my_money_logo.png").at(kMiddleX, middleY() + 300).in(root);
    putLabel("我的钱包", 48, kWalletInk).at(kMiddleX, middleY() + 99).in(root);
    // It has to exist before refresh() and before the listeners, which both use it.
    container_ = put(Layer::create()).named("container").in(root);
    refresh();
    listenForChanges();

    addLink(root, "抢到的红包 >", kWalletInk, {kMiddleX, middleY() - 438}, 300,
            [] { openPanel<HongBaoHistoryPanel>(); });
    putBackButton(this, "g_gray_back").at(1830, screenHeight() - 80).in(root);
    addBottomCorners(root, "h_bg_bottom_red.png");
    popIn(root);
}

void HongBaoInfoPanel::listenForChanges() {
    VEventDispatcher::getInstance()->addEventListener(
        "reset_pocket", [this](const Json&) { refresh(); }, this);
    // The pupil may come back from WeChat with a changed binding, so the wallet is read again on
    // each return to the app. This listener draws nothing; that is left to "reset_pocket".
    VEventDispatcher::getInstance()->addEventListener(
        "sys_app_resume", [](const Json&) { Player::me()->preloadPocket(true); }, this);
    // Results with another tag are declined with false, since "share_callback" carries other
    // results than bindings.
    const auto onBindResult = [](const Json& result) {
        if (result["tag"] != "bind_wx") return false;
        Player::me()->preloadPocket(true);
        // The wallet is read again after a failure as well, but an error is shown only if the
        // result brings a text for it.
        if (result["errCode"].asInt() != 0 && !result["extra"].view().empty()) toastError(result["extra"].asString());
        return true;
    };
    VMessage::getInstance()->addListener("share_callback", onBindResult, this);
}

void HongBaoInfoPanel::refresh() {
    const Json& pocket = Player::me()->getPocketInfo();
    // Everything below is added anew, so without this each refresh would lay a second balance and
    // button over the first.
    container_->removeAllChildren();
    putBoldLabel(format("￥%.2f", pocket["money"].asDouble()), 84, kMoneyRed)
        .at(kMiddleX, middleY() - 47)
        .named("balance")
        .in(container_);
    putLabel(pocket["draw_message"].asString(), 28, kWalletInk).at(kMiddleX, middleY() - 220).in(container_);

    const Vec2 buttonPosition{kMiddleX, middleY() - 317};
    // Without a bound account there is nothing to withdraw to: the bind button takes the place of
    // the withdraw button, and the card is left out.
    if (pocket["is_wx_bind"].asInt() <= 0) {
        putButton("h_bind", [this] { bindWeixin(); }).at(buttonPosition).in(container_);
        return;
    }
    addWeixinCard(pocket);
    // The button stays visible but disabled until the service sets "enable_draw" above 0;
    // "draw_message" is shown in either case.
    putButton("h_get_money", [this] { doActionDraw(); })
        .at(buttonPosition)
        .in(container_)
        ->setEnabled(pocket["enable_draw"].asInt() > 0);
}

void HongBaoInfoPanel::addWeixinCard(const Json& pocket) {
    auto* card =
        putGroup({300, 100}).anchored(anchor::kCenter).at(1729, middleY() + 300).named("weixin").in(container_);
    putRemoteImage(pocket["wx_avatar"].asString(), {90, 90}).at(50, 50).in(card);
    putSprite("h_wx_frame.png").at(50, 50).in(card);
    putLabel(UTF8Utils::ellipsis(pocket["wx_nickname"].view(), 8), 28, kWalletInk)
        .anchored(anchor::kLeft)
        .at(117, 70)
        .in(card);
    putLabel("解除微信绑定 >", 28, {186, 166, 126}).at(209, 27).in(card);
    // The whole card reacts to the tap, not just the line about unbinding.
    onTap(card, [this] {
        AudioManager::getInstance()->playEffect("click.mp3");
        doActionUnbind();
    });
}

void HongBaoInfoPanel::bindWeixin() {
    const Json& profile = Player::me()->getProfile();
    const std::string origin = profile["from_id"].asString();
    // Pupils of these origins are asked to log in first, and no binding is started.
    if (origin.empty() || origin == "anony" || origin == "mobile") return toastError("要绑定微信提现？快去登录吧");
    // The outcome is not handled here: it arrives as a "share_callback" with the tag "bind_wx",
    // which listenForChanges() waits for.
    OpenUtils::getInstance()->subscribe(
        "bind_wx", {{"uid", std::to_string(profile["id"].asInt())}, {"type", Client::currentUserType()}});
}

void HongBaoInfoPanel::doActionUnbind() {
    auto* box = addPopupBox(root, "alert");
    addTitlePlate(box, "解除微信绑定");
    putLabel("解绑微信将无法提现，", 48).at(kMiddleX, middleY() + 60).in(box);
    putLabel("确定解除吗？", 48).at(kMiddleX, middleY() - 20).in(box);

    // The box may be closed before the reply, so that holds on to the button.
    auto* confirm = putButton("g_confirm", {}).at(kMiddleX, middleY() - 360).named("confirm").in(box);
    // Set only now because the callback needs the button itself.
    confirm->clickCallback = [this, confirm] {
        // Stays disabled until the reply, so a second tap cannot send a second request. After a
        // failure the box is still there and can be confirmed again.
        confirm->setEnabled(false);
        const auto onReply = [this, confirm = RefPtr(confirm)](bool ok, const std::string& message, const Json&) {
            confirm->setEnabled(true);
            if (!ok) return toastError(message);
            // Looked up by name, since the box that was opened here may be gone by now.
            root->removeChildByName("alert");
            toastSuccess("微信解绑成功");
        };
        Player::me()->act({{"type", "pocket_unbind"}}, onReply, this);
    };
}

void HongBaoInfoPanel::doActionDraw() {
    // Runs only once the pupil has confirmed. The notice is built without a parent and handed to
    // withdraw() to show.
    const auto draw = [this] {
        const auto notice = putSprite("h_loading_bg.png").at(kMiddleX, middleY() + 290).node();
        putLabel("万朵学苑正在通过微信转账", 48).centeredIn(notice);
        withdraw(this, notice, [](bool ok, const std::string& message, const Json&) {
            ok ? toastSuccess(message) : toastError(message);
        });
    };
    addConfirmBox(root, {.title = "提现", .message = "确定要从万朵钱包提现到微信红包吗？", .onConfirm = draw});
}

}  // namespace qm
