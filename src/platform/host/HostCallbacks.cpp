/*
 * Turns the host's answers into the app's own events and messages. Each function builds a Json
 * payload where one is needed and hands it to VEventDispatcher, to VMessage or, for video, to
 * VideoBridge. Some events are raised within the host's call, while others go through the
 * Scheduler and reach their listeners after that call has returned.
 */
#include "platform/host/HostCallbacks.h"

#include "engine/io/UserDefaults.h"
#include "engine/scene/Stage.h"
#include "framework/VEventDispatcher.h"
#include "framework/VMessage.h"
#include "platform/video/VideoBridge.h"

namespace qm::host {
namespace {

constexpr float kSystemEventDelay = 0.01f;

void raise(const std::string& event, const Json& data = {}) {
    VEventDispatcher::getInstance()->dispatchEvent(event, data);
}

// An event that is still waiting is not raised a second time.
void raiseLater(const std::string& event, float delay, Json data = {}) {
    // The event name is also the schedule's key on the stage, which is how a waiting event is
    // recognised. The lambda owns copies of name and data, since the caller's are gone by the time
    // it runs.
    Scheduler::getInstance()->scheduleOnce(Stage::getInstance(), event, delay,
                                           [event, data = std::move(data)] { raise(event, data); });
}

// Maps the partner's numbers to PayResult: 0 becomes Paid, 2 becomes Cancelled, and a value such
// as 1 or 3 becomes Failed.
PayResult resultOfPartnerStatus(int status) {
    constexpr int kCancelledByUser = 2;
    if (status == 0) return PayResult::Paid;
    return status == kCancelledByUser ? PayResult::Cancelled : PayResult::Failed;
}

}  // namespace

void onSystemEvent(SystemEventCode code) {
    // There is no default branch, so a number outside the enum raises nothing.
    switch (code) {
        case SystemEventCode::VolumeChanged: raise("sys_volumn_change"); break;
        case SystemEventCode::AppResumed: raiseLater("sys_app_resume", kSystemEventDelay); break;
        case SystemEventCode::OpenedByUrl: raiseLater("app_open_url", kSystemEventDelay); break;
    }
}

void onNewIntent() {
    raiseLater("new_intent", kSystemEventDelay);
}

void dispatchMessage(const std::string& name, const std::string& jsonText) {
    VMessage::getInstance()->dispatch(name, Json::parse(jsonText));
}

// The tag is read from the user defaults when the result arrives, so it is the one stored last.
// Login travels as a dispatcher event, share and subscribe as VMessage messages; a listener has to
// register with the matching one. Another type is dropped.
void onWeixinResult(int errCode, WeixinResultType type, const std::string& extra, const std::string& contentJson) {
    const Json payload{{"errCode", errCode},
                       {"type", static_cast<int>(type)},
                       {"extra", extra},
                       {"content", Json::parse(contentJson)},
                       {"tag", UserDefaults::getInstance()->getString(kLastShareTagKey)}};
    switch (type) {
        case WeixinResultType::Login: raise("weixin_login_callback", payload); break;
        case WeixinResultType::Share: VMessage::getInstance()->dispatch("share_callback", payload); break;
        case WeixinResultType::Subscribe: VMessage::getInstance()->dispatch("subscribe_callback", payload); break;
    }
}

void onPayResult(PayResult result, int type, const std::string& extra) {
    raise("pay_callback", {{"errCode", static_cast<int>(result)}, {"type", type}, {"extra", extra}});
}

void onPartnerPayResult(int error, const std::string& resultJson) {
    Json payload = Json::parse(resultJson);
    PayResult result = resultOfPartnerStatus(payload["status"].asInt());
    std::string extra = payload["extra"].asString();
    // Overrides what was read above. The payload must become an object here, because members are
    // set on it below. With error 0 and {"status": 2} this branch is skipped and "errCode" ends up
    // as -2.
    if (error != 0 || !payload.isObject()) {
        payload = Json::object();
        result = PayResult::Failed;
        extra = "启动支付失败";
    }
    payload.SetMember("errCode", static_cast<int>(result));
    payload.SetMember("type", 0);
    // The raw text is kept even on failure, when the parsed fields have been discarded.
    payload.SetMember("data", resultJson);
    payload.SetMember("extra", extra);
    raise("pay_callback", payload);
}

void onPartnerLoginResult(int error, const std::string& from, const std::string& resultJson) {
    Json payload = Json::parse(resultJson);
    if (error != 0 || !payload.isObject()) {
        // A failed login gets a payload of its own, with status 1, the raw answer and a message to
        // show. A successful one passes on the partner's object with "_from" added.
        payload = Json{{"_from", from}, {"status", 1}, {"data", resultJson}, {"msg", "授权登录失败，请重新尝试"}};
    } else {
        payload.SetMember("_from", from);
    }
    VMessage::getInstance()->dispatchOnce("open_login_callback", payload);
}

void onPictureChosen(int code, const std::string& path) {
    raiseLater("choose_avatar", 0, {{"extra", path}, {"code", code}});
}

// The host's number is cast without a range check, so its event numbers must agree with
// VideoEvent.
void onVideoEvent(int viewId, int event) {
    VideoBridge::getInstance()->deliver(viewId, static_cast<VideoEvent>(event));
}

}  // namespace qm::host
