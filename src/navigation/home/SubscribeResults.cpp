/*
 * Completes a WeChat subscription once its result comes back as a "subscribe_callback" message.
 * The tag picks the path: "task" only records the day's share, while the binding and activity tags
 * register the grant with the server and then offer a button to WeChat. That offer appears on
 * whichever panel or scene was current when the result arrived.
 */
#include "navigation/home/SubscribeResults.h"

#include "framework/VCustomPanel.h"
#include "services/OpenUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// Does nothing once today's share is recorded. Otherwise the log entry, stamped with server time,
// is added before the sync is asked for.
void reportCheckIn() {
    if (Player::me()->getData("ntask")["today_shared"].isTrue()) return;
    Player::me()->addLog("share_ntask", Json{{"time", Client::serverTime()}});
    Player::me()->syncToServer("share_task");
}

SmallTitleBox* addGoToWeixinBox(Node* parent, const std::string& picture) {
    auto* box = addPopupBox(parent, "subscribed");
    putRemoteImage(picture).at(screenCenter()).in(box);
    // The close callback is looked up at the press, so a caller may still replace it after this
    // function returns.
    const auto go = [box] {
        box->closeCallback();
        OpenUtils::openWeixin();
    };
    putTextButton("跳转至微信", "bm", go).at(kMiddleX, middleY() - 350).in(box);
    return box;
}

void showGoToWeixin(VSceneBase* screen, const std::string& picture) {
    // A panel of its own would restart the wallet.
    if (screen->name == "hongbao_info") {
        addGoToWeixinBox(screen->root, picture);
        return;
    }
    const auto panel = VCustomPanel::create();
    // The callback captures a plain pointer: a counted one, stored in the panel itself, would keep
    // the panel alive for good.
    panel->willEnterCallback = [panel = panel.get(), picture] {
        addGoToWeixinBox(panel->root, picture)->closeCallback = [panel] { panel->finish(); };
    };
    openPanel(panel);
}

void registerSubscription(const std::string& tag, const Json& grant) {
    auto* scene = VDirector::getInstance()->getCurrentScene();
    if (!scene) return;
    VSceneBase* screen = scene->getCurrentPanel();
    if (!screen) screen = scene;

    const RequestParams params{{"type", "wx_subscribe"},
                               {"subscribe_type", tag},
                               {"open_id", grant["open_id"].asString()},
                               {"scene", grant["scene"].asInt()},
                               {"reserved", grant["reserved"].asString()}};
    actBehindOverlay(screen, params,
                     [screen](const Json& result) { showGoToWeixin(screen, result["notice_image"].asString()); },
                     {.overlay = blockingSpinner()});
}

// Answers true for the tags it handles, confirmed or not, and false for the rest. A declined
// "task" passes silently; other declined tags show a toast.
bool onSubscribeResult(const Json& result) {
    const std::string tag = result["tag"].asString();
    const bool confirmed = result["content"]["action"] == "confirm";
    if (tag == "task") {
        if (confirmed) reportCheckIn();
        return true;
    }
    // "activity" is listed by itself because it doesn't begin with "acty".
    if (tag != "bind_wx" && tag != "activity" && !tag.starts_with("acty") && !tag.starts_with("common")) return false;

    if (confirmed) {
        registerSubscription(tag, result["content"]);
    } else {
        toastError(tag == "bind_wx" ? "你已取消绑定" : "你已取消操作");
    }
    return true;
}

}  // namespace

void listenForSubscribeResults() {
    auto* messages = VMessage::getInstance();
    // Removing first keeps a repeated call from leaving two listeners, which could register one
    // grant twice.
    messages->removeListener(messages, "subscribe_callback");
    messages->addListener("subscribe_callback", onSubscribeResult, messages);
}

}  // namespace qm
