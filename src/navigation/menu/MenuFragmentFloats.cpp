/*
 * Runs the right-hand column of float buttons: the red envelope above, the mail below. Each is
 * redrawn when its event arrives, from counts that the player object holds, and each redraw ends
 * by sorting the column. The envelope may also open unasked once its online time is up, at most
 * once per session. The mail button, when nothing is unread, flies into the menu button, and the
 * flight's action tag tells the other methods that it is already leaving.
 */
#include "community/messages/MessageDisplayPanel.h"
#include "navigation/menu/MenuFragment.h"
#include "rewards/envelope/HongBaoResultPanel.h"
#include "rewards/envelope/QiangHongBaoPanel.h"
#include "services/screen/ScreenKit.h"
#include "services/update/NewVersionPanel.h"
#include "ui/buttons/VBubbleButton.h"

namespace qm {
namespace {

constexpr float kColumnX = 1820;
constexpr int kFlyingAway = 1;  // the tag of the mail button's flight

Placement<VBubbleButton> putFloatButton(const std::string& stem, OnClick onClick) {
    return put(VBubbleButton::create("m_bubble.png", stem + "_normal.png", stem + "_pressed.png", "m_dot.png"))
        .with([&](VBubbleButton& button) { button.clickCallback = onClick; });
}

void openGrabPanel(int flags = 0) {
    openPanel<QiangHongBaoPanel>({{"type", "day"}}, flags);
}

bool canGrab() {
    return Player::me()->getPocketInfo()["enable_open"].asInt() > 0;
}

// The session flag is set only when the panel really opens. If a forced update holds it back, a
// later rebuild of the button can try again.
void openHongBaoIfDue() {
    const bool alreadyShown = Player::me()->getSession("pocket_auto_showed").asInt() >= 1;
    if (Player::me()->getPocketInfo()["auto_display"].isTrue() && !alreadyShown) openHongBaoUnasked();
}

void addTail(Node* parent) {
    if (auto* tail = putBurst("thum_tail.plist", {.particles = 20}).at(0, 70).in(parent)) tail->setGravity({300, 440});
}

}  // namespace

bool isUpdateForced() {
    const auto* scene = VDirector::getInstance()->getCurrentScene();
    // The cast gives null both for no panel and for a panel of another kind, so either counts as
    // not forced.
    const auto* update = scene ? dynamic_cast<NewVersionPanel*>(scene->getCurrentPanel()) : nullptr;
    return update && update->intent["data"]["force_update"].isTrue();
}

bool openHongBaoUnasked() {
    if (isUpdateForced()) return false;
    // Set before the panel opens, so that a button rebuilt during the opening doesn't ask for a
    // second one.
    Player::me()->setSession("pocket_auto_showed", 1);
    openGrabPanel(START_REPLACE);
    return true;
}

void MenuFragment::addHongBao() {
    // The container must exist before the first reset, which looks it up by name.
    put(Layer::create()).named("hongbao_container").in(root);
    resetHongBaoButton();
    bounceIn(hongBaoButton_);
    Player::me()->preloadPocket(false);
    listen("reset_pocket", [this](const Json&) { resetHongBaoButton(); });
}

void MenuFragment::resetHongBaoButton() {
    auto* container = root->child("hongbao_container");
    // The countdown is scheduled on the tip inside the old button, so it goes with the button and
    // can't touch a label that is gone.
    container->removeAllChildren();
    hongBaoButton_ =
        putFloatButton("m_hongbao", [this] { openHongBao(); }).at(kColumnX, 0).named("hongbao").in(container);
    if (!hongBaoButton_) return;

    const Json pocket = Player::me()->getPocketInfo();
    // The count decides whether the button is seen; the countdown only decides whether it is
    // animated. With 2 remaining and time still to wait, it shows a still 2.
    const bool ready = addHongBaoCountdown(pocket["activity"]);
    const int remains = pocket["remains"].asInt();
    hongBaoButton_->setVisible(remains > 0);
    hongBaoButton_->setNumber(remains);
    if (remains > 0 && ready) hongBaoButton_->setEnableAction(true, 1.2f);
    resortFloatButton();
}

bool MenuFragment::addHongBaoCountdown(const Json& activity) {
    if (activity["stage"] != "open" || activity["condition"]["type"] != "online") return true;
    auto* tip = putSprite("m_bubble_tip.png").at(75, 0).in(hongBaoButton_);
    auto* label = putLabel("", 22).named("countdown").centeredIn(tip);
    if (!label) return true;

    // A duration of 300 with 235 seconds online leaves 65, shown as 01:05. A negative duration
    // counts as 0, which is due at once.
    const auto tick = [label, duration = std::max(activity["condition"]["duration"].asInt(), 0)] {
        const int left = duration - Player::me()->onlineGetTime();
        label->setString(left > 0 ? format("%02d:%02d后领取", left / 60, left % 60) : "立即领取");
        if (left <= 0) openHongBaoIfDue();
        return left <= 0;
    };
    // The first tick runs now, so the label isn't blank for a second, and a wait that is already
    // over needs no timer.
    if (tick()) return true;
    tip->schedule("left_tick", 1, tick);
    return false;
}

// Opens the grab panel at once if the known pocket allows it. Otherwise it asks the server behind
// a loading panel and looks again: grab if allowed by now, else the earlier result if there is
// one, else an error.
void MenuFragment::openHongBao() {
    setInstanceData("open_tag", "hongbao");
    if (canGrab()) {
        Player::me()->preloadPocket(true);
        return openGrabPanel();
    }
    put(LoadingPanel::create(true, false, true)).named("loading").in(root);
    // The success flag is ignored on purpose of the choice below: the refreshed pocket data
    // decides, and the message is used only when neither panel fits.
    const auto onChecked = [this](bool, const std::string& message) {
        root->removeChildByName("loading");
        if (canGrab()) return openGrabPanel();
        if (!Player::me()->getPocketResult().isNull()) return openPanel<HongBaoResultPanel>();
        toastError(message.empty() ? "未知错误" : message);
    };
    Player::me()->preload({{"type", "pocket_open"}}, onChecked, this, true);
}

void MenuFragment::addEmail() {
    listen("reset_messages", [this](const Json&) {
        // While a message plays the count is left alone; the end callback below catches up.
        if (!messageDisplay_->isPlaying()) resetEmailButton();
    });
    resetEmailButton();
    messageDisplay_ = put(MessageDisplayPanel::create()).z(10).named("message_display").in(root);
    messageDisplay_->effectEndCallback = [this] { resetEmailButton(); };
    bounceIn(root->child("email_container"));
}

// Nothing unread sends the button away. A button at rest only gets the new number, which spares it
// a new entrance. If it is missing or already flying off, a fresh one is built, since the old one
// removes itself at the end of its flight.
void MenuFragment::resetEmailButton() {
    const int unread = Player::me()->getUnreads();
    if (unread <= 0) return hideEmailButton();

    auto* container = root->child("email_container");
    if (container && !container->isRunningAction(kFlyingAway)) {
        if (auto* button = container->child<VBubbleButton>("email_btn")) button->setNumber(unread);
        return;
    }
    root->removeChild(container);
    container = putGroup().at(kColumnX, 0).named("email_container").in(root);
    const auto readMail = [this] {
        trackEvent("mail", {{"from", "新消息"}});
        // When the display panel has nothing to play and answers false, the message list opens
        // instead.
        if (!messageDisplay_->display()) openMessageList();
    };
    if (auto* button = putFloatButton("m_newmsg", readMail).named("email_btn").in(container)) {
        button->setNumber(unread);
        button->setEnableAction(true, 0.5f);
    }
    resortFloatButton();
}

void MenuFragment::hideEmailButton() {
    auto* container = root->child("email_container");
    // A second call during the flight must not restart it.
    if (!container || container->isRunningAction(kFlyingAway)) return;

    container->stopAllActions();
    if (auto* button = container->child<VBubbleButton>("email_btn")) {
        button->setNumber(0);
        button->setEnableAction(false);
        button->hideBubble(0.2f);
        // The shake takes 0.3 seconds and runs on the button, while the flight runs on its
        // container and waits 0.5, so the two don't overlap.
        button->runAction(sequence(rotateTo(0.05f, 20), rotateTo(0.1f, -20), rotateTo(0.1f, 20), rotateTo(0.05f, 0)));
    }
    const auto rise = parallel(moveBy(0.5f, {100, 0}), ease(Ease::SineOut, moveBy(0.5f, {0, 200})));
    // Both nodes are children of the root, so the menu button's position can be used as the target
    // unchanged.
    const auto diveIntoMenu = parallel(ease(Ease::SineIn, moveTo(0.4f, menuButton_->position())), scaleTo(0.4f, 0));
    const auto popMenuButton =
        call([this] { menuButton_->runAction(sequence(scaleTo(0.1f, 1.4f), scaleTo(0.1f, 1))); });
    container->runAction(
        sequence(delay(0.5f), rise, callWithTarget(addTail), diveIntoMenu, popMenuButton, removeSelf()), kFlyingAway);
}

void MenuFragment::resortFloatButton() {
    // With the middle at 540, the envelope gets 800 and the mail 630. A hidden envelope takes no
    // slot, and the mail moves up to 800.
    float slot = middleY() + 260;
    if (hongBaoButton_ && hongBaoButton_->isVisible()) hongBaoButton_->setY(std::exchange(slot, slot - 170));
    if (auto* email = root->child("email_container")) email->setY(slot);
}

}  // namespace qm
