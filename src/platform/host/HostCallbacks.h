#pragma once

#include <string>

namespace qm {

/// The user-defaults key of the name that a WeChat result carries as its "tag".
inline constexpr const char* kLastShareTagKey = "last_share_tag";

enum class SystemEventCode { VolumeChanged = 0, AppResumed = 1, OpenedByUrl = 2 };

/// The "type" of a WeixinCallbackEvent.
enum class WeixinResultType { Login = 1, Share = 2, Subscribe = 18 };

/// The "errCode" of a PayCallbackEvent.
enum class PayResult { Paid = 0, Failed = -1, Cancelled = -2 };

}  // namespace qm

/// How a host answers the library. Every function must be called on the main thread.
namespace qm::host {

/// Raises "sys_volumn_change" at once, or "sys_app_resume" or "app_open_url" a moment later.
void onSystemEvent(SystemEventCode code);

/// Raises "new_intent": the running app was launched again, and the intent's extras are new.
void onNewIntent();

/// Dispatches a named message; text that is not JSON gives a null payload.
void dispatchMessage(const std::string& name, const std::string& jsonText);

/// Hands a WeixinCallbackEvent {"errCode", "type", "extra", "content", "tag"} to the message
/// "share_callback" or "subscribe_callback", or to the event "weixin_login_callback".
void onWeixinResult(int errCode, WeixinResultType type, const std::string& extra, const std::string& contentJson);

/// Raises "pay_callback" with a PayCallbackEvent {"errCode", "type", "extra"}.
void onPayResult(PayResult result, int type, const std::string& extra);

/// Raises "pay_callback" from the partner app's answer, whose raw text goes along as "data".
void onPartnerPayResult(int error, const std::string& resultJson);

/// Delivers the message "open_login_callback" once.
void onPartnerLoginResult(int error, const std::string& from, const std::string& resultJson);

/// Raises "choose_avatar" {"extra": the picture's path, "code": 0 for success} in the next frame.
void onPictureChosen(int code, const std::string& path);

/// Passes a player's event to the video view that holds it, if any still does.
void onVideoEvent(int viewId, int event);

}  // namespace qm::host
