/*
 * Builds what the envelope panel shows. resetOpen() is the way in: it clears the container and the
 * listeners of the former view, then picks the classic or the activity view by envelopeType(). The
 * activity's stage decides on picture, texts and button, and the buttons call back into the
 * panel's actions. Amount and balance follow later changes through "reset_pocket_money" without a
 * rebuild.
 */
#include "account/login/PhoneLoginPanel.h"
#include "engine/render/SpriteFrameCache.h"
#include "framework/NodeEventDispatcher.h"
#include "rewards/envelope/HongBaoInfoPanel.h"
#include "rewards/envelope/QiangHongBaoPanel.h"
#include "rewards/envelope/Wallet.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/ValueTo.h"

namespace qm {
namespace {

constexpr float kMiddle = 500;  // of the container
constexpr Color kDeepRed{142, 50, 40};
constexpr Color kPaleGold{255, 240, 168};

const Json& pocket() {
    return Player::me()->getPocketInfo();
}

void addRemind(Node* parent, const Json& text, float size, Vec2 position) {
    if (!text.view().empty()) putLabel(text.asString(), size, kDeepRed).at(position).named("remind").in(parent);
}

void addWalletButton(Node* parent, Vec2 position) {
    putButton("h_my_pocket.png", "", "", [] { openPanel<HongBaoInfoPanel>(); }).at(position).named("pocket").in(parent);
}

std::string headerFrame() {
    const std::string frame = format("h_open_%s.png", pocket()["type"].asString());
    // A type without a picture of its own gets the general one: "abc" would look for
    // h_open_abc.png and fall back to h_word_study.png.
    return SpriteFrameCache::getInstance()->findFrame(frame) ? frame : "h_word_study.png";
}

void openRegistration() {
    openPanel<PhoneLoginPanel>({{"pageType", 20}, {"backType", "reload"}, {"reload_tag", "hongbao_reg"}});
}

void onMoneyChanged(const void* owner, std::function<void()> react) {
    const auto listener = [react = std::move(react)](const Json&) {
        react();
        // Not claimed as handled, because the amount and the balance may both be waiting for the
        // same message.
        return false;
    };
    VMessage::getInstance()->addListener("reset_pocket_money", listener, owner);
}

}  // namespace

std::string QiangHongBaoPanel::envelopeType() const {
    // "day" only says where the envelope comes from; its real type is in the wallet's data. So
    // "day" can turn out to be "activity", while "task" stays "task".
    return (intent["type"] == "day" ? pocket()["type"] : intent["type"]).asString();
}

void QiangHongBaoPanel::resetOpen() {
    container_->removeAllChildren();
    // The old listeners hold plain pointers to labels that have just been removed, and the new
    // view may add its own. Both must therefore go before anything is built.
    VMessage::getInstance()->removeListener(this, "share_callback");
    VMessage::getInstance()->removeListener(this, "reset_pocket_money");
    openStatus_ = PocketOpenStatus::Idle;
    envelopeType() == "activity" ? buildActivityView(Json(pocket()["activity"])) : buildClassicView();
}

void QiangHongBaoPanel::buildClassicView() {
    const bool ofTask = envelopeType() == "task";
    auto* envelope = putSprite("h_open_bg.png").centeredIn(container_);
    putCloseButton(this, "g_gray_close").at(635, 924).in(envelope);
    putSprite(ofTask ? "h_open_task.png" : headerFrame()).at(338, ofTask ? 832 : 806).named("top_remind").in(envelope);
    // A task's envelope takes its text from the task data, the others from the wallet. An empty
    // text adds no label.
    addRemind(envelope, (ofTask ? Player::me()->getTask() : pocket())["open_remind"], 36, {348, 274});
    addWalletButton(envelope, {348, 116});
    addOpenButton(envelope, {348, 504});
}

// Unknown stages get just the picture and the close button. Positions are within the container,
// which is 1000 by 1000.
void QiangHongBaoPanel::buildActivityView(const Json& activity) {
    const std::string stage = activity["stage"].asString();
    putRemoteImage(activity[stage == "open" ? "open_image" : "image"].asString()).centeredIn(container_);
    putCloseButton(this, "g_gray_close").at(stage == "open" ? Vec2{757, 820} : Vec2{764, 840}).in(container_);
    if (stage == "open" || stage == "opened") addWalletButton(container_, {kMiddle, 66});

    // The stages in which the money is won and the pupil is registered. "reg" shows the amount but
    // offers no sharing yet, and "open" has no amount to show.
    const bool shareable = stage == "bind_wx" || stage == "draw" || stage == "opened";
    if (shareable || stage == "reg") addAmount(activity["open_money"].asDouble());
    if (shareable) addSharing(activity);

    if (stage == "open") {
        addOpenButton(container_, {kMiddle, 330});
        addRemind(container_, activity["remind"], 32, {kMiddle, 128});
        trackEvent("pocket_acty_show");
    } else if (stage == "reg") {
        addRemind(container_, activity["remind"], 32, {kMiddle, 370});
        putButton("ho_reg", openRegistration).at(kMiddle, 170).in(container_);
        trackEvent("pocket_acty_reg");
    } else if (stage == "bind_wx") {
        // Listens before the button can be tapped, so the return from WeChat is not missed.
        awaitBinding();
        putButton("ho_bind", [this] { bindWeixin(); }).at(kMiddle, 180).in(container_);
        trackEvent("pocket_acty_bindwx");
    } else if (stage == "draw") {
        putButton("ho_draw", [this] { drawMoney(); }).at(kMiddle, 180).in(container_);
        trackEvent("pocket_acty_draw");
        // A frame later: the binding's own notice may cover the panel in this one, and a covered panel would lose
        // the reply, while the withdrawal went through. Covered, it withdraws when it is uncovered and built again.
        if (instanceData["auto_draw"].asInt() > 0) {
            root->scheduleOnce("auto_draw", 0, [this] {
                // Asked again here, since the mark may have been taken during that frame. Taking
                // it also means that a later rebuild in this stage waits for a tap.
                if (takeAutoDraw()) drawMoney();
            });
        }
    }
}

void QiangHongBaoPanel::addOpenButton(Node* parent, Vec2 position) {
    // Rests for 1.5 seconds, then swells to 1.1 times its size and back twice, until open() stops
    // it.
    const auto beckon = forever(sequence(delay(1.5f), repeat(thereAndBack(scaleBy(0.15f, 1.1f)), 2)));
    auto* button = putSprite("h_open_start_normal.png").at(position).named("open").running(beckon).in(parent);
    if (!button) return;

    const auto showFaceOn = [button](NodeEvent::EventType type, const char* frame) {
        NodeEventDispatcher::getInstance()->bind(
            type, [button, frame](NodeEvent*) { button->setFrameName(frame); }, button);
    };
    showFaceOn(NodeEvent::EVENT_TYPE_TOUCH_BEGAN, "h_open_start_pressed.png");
    showFaceOn(NodeEvent::EVENT_TYPE_TOUCH_ENDED, "h_open_start_normal.png");
    // The button is handed over because open() plays the opening frames on it.
    onTap(button, [this, button] { open(button); });
}

void QiangHongBaoPanel::addAmount(double yuan) {
    putLabel("恭喜获得", 42, kPaleGold).at(kMiddle, 670).in(container_);
    const auto amount = putLabel(formatMoney(yuan), 120, kPaleGold).named("amount").node();
    auto* row = put(VRowLayout::create()).at(kMiddle, 530).in(container_);
    row->addChild(amount, 0.15f);
    row->addChild(putLabel("元", 42, kPaleGold).node(), 0);
    // Remembers the figure on show, from which the next change counts.
    setInstanceData("current_open_money", yuan);

    // Holds the label without owning it, which is why resetOpen() has to remove this listener
    // together with the view.
    onMoneyChanged(this, [this, amount = amount.get()] {
        if (!pocket().has("activity")) return;
        const double now = pocket()["activity"]["open_money"].asDouble();
        // A count still running would fight with the new one over the text.
        amount->stopAllActions();
        // Counts in whole cents, so each step is a valid amount: from 1.50 to 2.00 it runs from
        // 150 to 200, and 175 is shown as 1.75.
        amount->runAction(ValueTo::create(1.2f, toCents(instanceData["current_open_money"].asDouble()), toCents(now),
                                          [amount](int cents) { amount->setString(formatMoney(cents / 100.0)); }));
        // Stored at once, while the label is still counting, so a further change starts from this
        // target.
        setInstanceData("current_open_money", now);
    });
}

void QiangHongBaoPanel::addSharing(const Json& activity) {
    VMessage::getInstance()->addListener(
        "share_callback", [this](const Json& result) { return onShareResult(result); }, this);
    putButton("ho_share", [this] { sharePocket(); }).at(kMiddle, 310).in(container_);
    // The wallet's button stands where the remind would be.
    addRemind(container_, activity["remind"], 32, {kMiddle, activity["stage"] == "opened" ? 180 : 80});

    auto* balance = putLabel("", 36, kPaleGold).at(kMiddle, 420).named("balance").in(container_);
    // Reads the wallet on every call, so the same function fills the empty label now and renews it
    // after each change.
    const auto showBalance = [balance] { balance->setString(format("余额 %.2f 元", pocket()["money"].asDouble())); };
    showBalance();
    onMoneyChanged(this, showBalance);
}

}  // namespace qm
