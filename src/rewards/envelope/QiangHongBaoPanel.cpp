/*
 * Runs the opening of an envelope and what may follow it: sharing, binding WeChat and withdrawing.
 * open() sends the request and starts a check on every frame; the reply merely sets openStatus_,
 * and the check acts on it once the animation has run long enough. The views are rebuilt by
 * resetOpen(), which also brings the status back to Idle. What has to last until the pupil returns
 * from WeChat is kept in the instance data, not in members.
 */
#include "rewards/envelope/QiangHongBaoPanel.h"

#include "data/files/FileServer.h"
#include "engine/render/Animate.h"
#include "platform/PlatformUtils.h"
#include "rewards/envelope/DrawSccessPanel.h"
#include "rewards/envelope/HongBaoResultPanel.h"
#include "rewards/envelope/Wallet.h"
#include "services/OpenUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// In seconds. A quicker reply is held back so that the animation can be seen.
constexpr float kShortestOpening = 1.2f;

const Json& activity() {
    return Player::me()->getPocketInfo()["activity"];
}

// Says why when the pupil has not been online long enough today.
bool mayOpenYet() {
    const Json& condition = activity()["condition"];
    const int online = Player::me()->onlineGetTime();
    // The limit binds only an activity in its "open" stage with an "online" condition. With a
    // duration of 600, a pupil at 540 is refused and one at 600 may open.
    if (activity()["stage"] != "open" || condition["type"] != "online" || online >= condition["duration"].asInt())
        return true;
    trackEvent("pocket_acty_open_wait", {{"online_time", online}});
    // "remind" is the fallback when the condition has no "open_remind".
    toastError(condition["open_remind"].asString(condition["remind"].view()));
    return false;
}

}  // namespace

void QiangHongBaoPanel::willLoad() {
    trackEvent("hongbao");
    addDependTexture("hongbao.plist", "hongbao.png");
    setBackground(kDimmed);
    setLoading(blockingSpinner());
    // The open stage shows "open_image" and the later ones "image", so both are fetched before the
    // panel enters. A missing entry adds no task, and a failed download still closes its own.
    for (const char* artwork : {"image", "open_image"}) {
        if (!activity().has(artwork)) continue;
        increaseTask();
        FileServer::getInstance()->download(
            activity()[artwork].asString(), [this](bool, const std::string&) { decreaseTask(); }, this);
    }
}

void QiangHongBaoPanel::willEnter() {
    logPageView(format("/Quillmoor/pocket_open.shtml?type=%s", intent["type"].asString()));
    container_ = putGroup({1000, 1000}).anchored(anchor::kCenter).at(screenCenter()).named("container").in(root);
    resetOpen();
    popIn(container_);
}

void QiangHongBaoPanel::open(Sprite* button) {
    // Any status but Idle means that an opening is under way, so further taps do nothing.
    if (openStatus_ != PocketOpenStatus::Idle || !mayOpenYet()) return;
    const std::string type = envelopeType();
    trackEvent(type == "activity" ? "pocket_acty_open" : "pocket_open", {{"type", type}});

    // Set before the request goes out, so that a reply cannot be overwritten by Waiting.
    openStatus_ = PocketOpenStatus::Waiting;
    secondsOpening_ = 0;
    root->schedule("loading_result", 0, [this](float seconds) { showOutcomeWhenDue(seconds); });
    // Ends the button's beckoning, which would otherwise go on under the opening frames.
    button->stopAllActions();
    button->runAction(forever(animate(frameRun("h_open_%d.png", 1, 4), 0.1f)));

    const auto onReply = [this, type](bool ok, const std::string& message, const Json& result) {
        onOpenReply(type, ok, message, result);
    };
    Player::me()->pocketQiang(type, onReply, this);
}

void QiangHongBaoPanel::onOpenReply(const std::string& type, bool ok, const std::string& message, const Json& result) {
    // Raised to at least 1, so that a reply cannot put the status back to Waiting or Idle. A
    // successful reply with 0 counts as Opened, 3 as Reset, and 4 lies beyond the known ones and
    // becomes Failed.
    const auto stated = static_cast<PocketOpenStatus>(std::max(result["open_status"].asInt(), 1));
    openStatus_ = ok && stated <= PocketOpenStatus::Reset ? stated : PocketOpenStatus::Failed;
    message_ = message;

    RequestParams outcome{{"type", type}, {"status", static_cast<int>(openStatus_)}};
    if (openStatus_ != PocketOpenStatus::Failed) return trackEvent("pocket_open_ok", outcome);
    outcome.emplace_back("message", message);
    trackEvent("pocket_open_fail", outcome);
}

void QiangHongBaoPanel::showOutcomeWhenDue(float seconds) {
    secondsOpening_ += seconds;
    // Both conditions must be met: a reply after 0.3 seconds is shown at 1.2, and one after 3
    // seconds on the next frame.
    if (secondsOpening_ < kShortestOpening || openStatus_ == PocketOpenStatus::Waiting) return;

    // Stopped first, so the outcome is shown only once.
    root->unschedule("loading_result");
    if (openStatus_ == PocketOpenStatus::Opened) return openPanel<HongBaoResultPanel>({}, START_REPLACE);
    if (openStatus_ == PocketOpenStatus::Failed) toastError(message_);
    // Failed and Reset both end here, with a fresh button that can be tapped again.
    resetOpen();
}

void QiangHongBaoPanel::sharePocket() {
    const auto share = [this](const Json& result) {
        if (!result["success"].isTrue()) return;
        // Kept until the share has succeeded, when sharePocketCallback() sends it along to claim
        // the gain.
        setInstanceData("hongbao_share_id", result["share_id"]);
        OpenUtils::getInstance()->share("hongbao_share", result["share"], {});
    };
    actBehindOverlay(this, {{"type", "get_pocket_share"}, {"device_id", PlatformUtils::getDeviceId()}}, share,
                     {.overlay = blockingSpinner()});
}

bool QiangHongBaoPanel::onShareResult(const Json& result) {
    // Other results, such as that of a binding, arrive under the same message and are declined.
    if (result["tag"] != "hongbao_share") return false;
    if (result["errCode"].asInt() == 0) {
        sharePocketCallback();
    } else {
        toastError(result["extra"].view().empty() ? "分享失败，请重试" : result["extra"].asString());
    }
    return true;
}

void QiangHongBaoPanel::sharePocketCallback() {
    const auto showGain = [](const Json& result) {
        if (!result["success"].isTrue()) return;
        // Makes the amount and the balance on show update themselves; the view is not rebuilt.
        VMessage::getInstance()->dispatchOnce("reset_pocket_money", Json::object());
        if (!result["success_message"].view().empty()) toastSuccess(result["success_message"].asString());
    };
    const RequestParams action{{"type", "pocket_share"},
                               {"device_id", PlatformUtils::getDeviceId()},
                               {"share_id", instanceData["hongbao_share_id"].GetContentString()}};
    actBehindOverlay(this, action, showGain, {.overlay = blockingSpinner()});
}

void QiangHongBaoPanel::bindWeixin() {
    const Json& profile = Player::me()->getProfile();
    if (profile["from_id"] == "vanto2") return toastError("要绑定微信提现？先绑定手机吧");
    // Marks that the withdrawal should follow the binding. It is set before WeChat is called,
    // because the listeners of awaitBinding() ignore events without it.
    setInstanceData("auto_draw", 1);
    OpenUtils::getInstance()->subscribe("bind_wx",
                                        {{"uid", profile["id"].asInt()}, {"type", Client::currentUserType()}});
}

void QiangHongBaoPanel::awaitBinding() {
    const auto whileBinding = [this](const char* event, std::function<void()> react) {
        const auto listener = [this, react](const Json&) {
            // Events that have nothing to do with a binding begun here are ignored.
            if (instanceData["auto_draw"].asInt() > 0) react();
        };
        VEventDispatcher::getInstance()->addEventListener(event, listener, this);
    };
    whileBinding("sys_app_resume", [] { Player::me()->preloadPocket(true); });
    whileBinding("reset_pocket", [this] {
        // An activity without a stage would give a view with no action, so the present one is left
        // standing. Otherwise the new stage is built; if that is "draw", the withdrawal starts by
        // itself.
        if (!activity()["stage"].view().empty()) resetOpen();
    });
}

bool QiangHongBaoPanel::takeAutoDraw() {
    const bool asked = instanceData["auto_draw"].asInt() > 0;
    // Cleared whether or not it was set, so one binding leads to one withdrawal at most.
    setInstanceData("auto_draw", 0);
    return asked;
}

void QiangHongBaoPanel::drawMoney() {
    withdraw(this, blockingSpinner(), [](bool ok, const std::string& message, const Json& result) {
        // The reply travels on as "data", from which the notice takes its texts. After a failure
        // the panel stays open for another try.
        ok ? openPanel<DrawSccessPanel>({{"data", result}}, START_REPLACE) : toastError(message);
    });
}

}  // namespace qm
