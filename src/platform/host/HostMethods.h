/*
 * Names the Java methods that callHost can ask for, as compile-time constants with class, method
 * and JNI signature. A constant is only a name: Host::call looks it up, and a host that lacks it
 * makes callHost give its fallback. The three texts must match the host's side exactly, since
 * TableHost builds its key from them and JNI finds methods by name and signature. Arguments are
 * not checked against the signature here, so the caller must pass the right kinds in the right
 * order.
 */
#pragma once

#include "platform/host/Host.h"

/// Every method that the library calls on its host, one namespace to a Java class.
namespace qm::host {

namespace system {
// JNI writes class names with slashes instead of dots. Each namespace has its own kClass, so a
// constant must stand in the namespace of its class.
inline constexpr const char* kClass = "org/stagekit/cpp/SystemHelper";
inline constexpr HostMethod kGetComeFrom{kClass, "getComeFrom", "()Ljava/lang/String;"};
inline constexpr HostMethod kGetComeData{kClass, "getComeData", "()Ljava/lang/String;"};
inline constexpr HostMethod kGetVolumn{kClass, "getVolumn", "()I"};
inline constexpr HostMethod kSetVolumn{kClass, "setVolumn", "(I)V"};
inline constexpr HostMethod kGetScreenBrightness{kClass, "getScreenBrightness", "()I"};
inline constexpr HostMethod kSetScreenBrightness{kClass, "setScreenBrightness", "(I)V"};
inline constexpr HostMethod kSetUserAccount{kClass, "setUserAccount", "(II)V"};
inline constexpr HostMethod kOpenPackage{kClass, "openPackage", "(Ljava/lang/String;)V"};
inline constexpr HostMethod kReportNetError{kClass, "reportNetError", "(Ljava/lang/String;ILjava/lang/String;)V"};
inline constexpr HostMethod kSetSetting{kClass, "setSetting", "(Ljava/lang/String;Ljava/lang/String;)V"};
// Shares its Java name with the next constant. Only the signature separates text from int, so
// changing either one can select the wrong overload or none.
inline constexpr HostMethod kSetSharedText{kClass, "setSharedSetting", "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethod kSetSharedInt{kClass, "setSharedSetting", "(Ljava/lang/String;I)V"};
// The result is an int used as a flag; System::openAppstore takes a value above 0 as success.
inline constexpr HostMethod kOpenAppstore{kClass, "openAppstore", "()I"};
}  // namespace system

namespace device {
inline constexpr const char* kClass = "com/vantorix/Quillmoor/PlatformHelper";
inline constexpr HostMethod kToast{kClass, "toast", "(Ljava/lang/String;)V"};
inline constexpr HostMethod kGetVersion{kClass, "getVersion", "()Ljava/lang/String;"};
inline constexpr HostMethod kGetOs{kClass, "getOs", "()Ljava/lang/String;"};
inline constexpr HostMethod kGetPlatformModel{kClass, "getPlatformModel", "()Ljava/lang/String;"};
inline constexpr HostMethod kGetPlatformVersion{kClass, "getPlatformVersion", "()Ljava/lang/String;"};
// Takes an int, unlike most getters in this group, so a call without arguments does not fit the
// signature.
inline constexpr HostMethod kGetUserAgent{kClass, "getUserAgent", "(I)Ljava/lang/String;"};
inline constexpr HostMethod kGetFullUserAgent{kClass, "getFullUserAgent", "(I)Ljava/lang/String;"};
inline constexpr HostMethod kGetNetWorkStates{kClass, "getNetWorkStates", "()Ljava/lang/String;"};
inline constexpr HostMethod kGetChannel{kClass, "getChannel", "()Ljava/lang/String;"};
inline constexpr HostMethod kGetResolution{kClass, "getResolution", "()Ljava/lang/String;"};
inline constexpr HostMethod kGetDeviceId{kClass, "getDeviceId", "()Ljava/lang/String;"};
inline constexpr HostMethod kGetPackageName{kClass, "getPackageName", "()Ljava/lang/String;"};
// J is a 64-bit long, to be read with asInt64. A size of 3 GiB is 3221225472 bytes, more than the
// 2147483647 that an int can hold.
inline constexpr HostMethod kGetAvailableInternalMemorySize{kClass, "getAvailableInternalMemorySize", "()J"};
inline constexpr HostMethod kGetAvailableExternalMemorySize{kClass, "getAvailableExternalMemorySize", "()J"};
// Unlike the two sizes above, this one needs a text argument.
inline constexpr HostMethod kGetSdcardMemorySize{kClass, "getSdcardMemorySize", "(Ljava/lang/String;)J"};
inline constexpr HostMethod kGetExternalFilesDir{kClass, "getExternalFilesDir", "()Ljava/lang/String;"};
inline constexpr HostMethod kGetExternalCacheDir{kClass, "getExternalCacheDir", "()Ljava/lang/String;"};
inline constexpr HostMethod kGetSdcardPath{kClass, "getSdcardPath", "()Ljava/lang/String;"};
inline constexpr HostMethod kDezoGetUid{kClass, "dezoGetUID", "()Ljava/lang/String;"};
inline constexpr HostMethod kDezoGetName{kClass, "dezoGetName", "()Ljava/lang/String;"};
inline constexpr HostMethod kDezoGetAvatarUri{kClass, "dezoGetAvatarUri", "()Ljava/lang/String;"};
}  // namespace device

namespace webview {
inline constexpr const char* kClass = "org/stagekit/lib/StagekitWebViewHelper";
inline constexpr HostMethod kGetWebCookie{kClass, "getWebCookie", "(Ljava/lang/String;)Ljava/lang/String;"};
inline constexpr HostMethod kSetWebUserAgent{kClass, "setWebUserAgent", "(Ljava/lang/String;)V"};
/// An embedded page: (URL) gives its id, or -1; it is placed in pixels from the top left of the screen.
inline constexpr HostMethod kOpenView{kClass, "openView", "(Ljava/lang/String;)I"};
// The five ints are the view id, left, top, width and height, in the order that WebView::update
// passes them.
inline constexpr HostMethod kPlaceView{kClass, "placeView", "(IIIII)V"};
// Takes the id that kOpenView gave. WebView resets its own copy while making this call, so one
// view is closed once.
inline constexpr HostMethod kCloseView{kClass, "closeView", "(I)V"};
}  // namespace webview

namespace activity {
inline constexpr const char* kClass = "org/stagekit/cpp/AppActivity";
// Takes the name of an extra and gives its text. The int variant below has a separate Java name,
// so it is not an overload.
inline constexpr HostMethod kGetStringExtra{kClass, "getStringExtra", "(Ljava/lang/String;)Ljava/lang/String;"};
// A missing method reads as 0 unless the caller passes another fallback to callHost, so 0 alone
// does not prove that the extra was there.
inline constexpr HostMethod kGetIntExtra{kClass, "getIntExtra", "(Ljava/lang/String;)I"};
}  // namespace activity

namespace stat {
inline constexpr const char* kClass = "com/vantorix/Quillmoor/StatHelper";
// Both methods of this group take two texts and give no result, so a caller cannot tell whether
// the host has them.
inline constexpr HostMethod kTrack{kClass, "track", "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethod kSetUser{kClass, "setUser", "(Ljava/lang/String;Ljava/lang/String;)V"};
}  // namespace stat

namespace analytics {
inline constexpr const char* kClass = "org/stagekit/lib/StagekitUMengHelper";
inline constexpr HostMethod kGetStateUserAgent{kClass, "getStateUserAgent", "()Ljava/lang/String;"};
inline constexpr HostMethod kShowFeedback{kClass, "showFeedback", "()V"};
inline constexpr HostMethod kCheckUpdate{kClass, "checkUpdate", "()V"};
inline constexpr HostMethod kDoUpdate{kClass, "doUpdate", "()V"};
}  // namespace analytics

namespace weixin {
inline constexpr const char* kClass = "org/stagekit/cpp/WeixinHelper";
/// As the second argument of kShare, makes it a request for a subscribe message.
inline constexpr int kSubscribeMediaType = 2;
// The adjacent literals join into one signature: two ints, then six texts. The second int is the
// one that kSubscribeMediaType fits. V means that the outcome cannot be returned here; share
// results come in through onWeixinResult.
inline constexpr HostMethod kShare{kClass, "share",
                                   "(IILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/"
                                   "lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethod kOpenWeixin{kClass, "openWeixin", "()V"};
inline constexpr HostMethod kOpenMiniProgram{kClass, "openMiniProgram", "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethod kWxpay{kClass, "wxpay", "(Ljava/lang/String;)V"};
}  // namespace weixin

namespace partner {
inline constexpr const char* kClass = "com/vantorix/Quillmoor/QuillOpenHelper";
// Four texts and an int, without a result. The outcome of a partner payment comes in separately,
// through onPartnerPayResult.
inline constexpr HostMethod kPay{kClass, "pay",
                                 "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"};
// Takes two ints after the four texts, where kPay and kOpenapp take one, and gives an int. That
// int is not the login's answer, which comes in through onPartnerLoginResult.
inline constexpr HostMethod kLogin{kClass, "login",
                                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;II)I"};
inline constexpr HostMethod kOpenapp{kClass, "openapp",
                                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"};
// An int rather than a Java boolean: HostValue has no boolean kind.
inline constexpr HostMethod kIsInstalled{kClass, "isInstalled", "(Ljava/lang/String;)I"};
}  // namespace partner

namespace pictures {
inline constexpr const char* kClass = "com/vantorix/Quillmoor/QuillUtilsHelper";
// The int is returned at once; the chosen picture's path comes later through onPictureChosen.
inline constexpr HostMethod kChooseAvatar{kClass, "chooseAvatar", "(I)I"};
}  // namespace pictures

namespace webscene {
inline constexpr const char* kClass = "com/vantorix/Quillmoor/WebSceneHelper";
inline constexpr HostMethod kOpen{kClass, "open", "(Ljava/lang/String;Ljava/lang/String;)I"};
}  // namespace webscene

namespace speech {
inline constexpr const char* kClass = "org/stagekit/cpp/IseHelper";
// Gives no result, so progress and outcome have to be fetched with the getters below.
inline constexpr HostMethod kStartListen{kClass, "startListen", "(Ljava/lang/String;I)V"};
// Takes an int as well as giving one, unlike the other getters of this group.
inline constexpr HostMethod kGetStatus{kClass, "getStatus", "(I)I"};
inline constexpr HostMethod kGetListenResult{kClass, "getListenResult", "()Ljava/lang/String;"};
inline constexpr HostMethod kGetErrorMsg{kClass, "getErrorMsg", "()Ljava/lang/String;"};
inline constexpr HostMethod kStopListen{kClass, "stopListen", "()V"};
inline constexpr HostMethod kCancelListen{kClass, "cancelListen", "()V"};
}  // namespace speech

namespace clips {
inline constexpr const char* kClass = "org/stagekit/cpp/VAudioTrackHelper";
inline constexpr HostMethod kPlayTrack{kClass, "playTrack", "(Ljava/lang/String;IDDI)V"};
inline constexpr HostMethod kPause{kClass, "pause", "()V"};
inline constexpr HostMethod kResume{kClass, "resume", "()V"};
inline constexpr HostMethod kStop{kClass, "stop", "()V"};
// The number is cast straight to AudioTrackState, so the host must use 4 for a completed clip and
// 8 for a failed one. A missing method reads as 0, Idle.
inline constexpr HostMethod kGetCurrentState{kClass, "getCurrentState", "()I"};
// VAudioTrack asks for this and the target id with -1 as the fallback, so that a missing player is
// not taken for track 0.
inline constexpr HostMethod kGetCurrentTrackId{kClass, "getCurrentTrackId", "()I"};
inline constexpr HostMethod kGetTargetTrackId{kClass, "getTargetTrackId", "()I"};
// An int used as a flag: VAudioTrack takes any value other than 0 as true.
inline constexpr HostMethod kHasTaskTodo{kClass, "hasTaskTodo", "()I"};
}  // namespace clips

namespace video {
inline constexpr const char* kClass = "org/stagekit/cpp/VVideoHelper";
// One method serves the various video actions: ints first, one text last, and an int as the
// result. For the action that creates a view, that result is the view id used in later calls.
inline constexpr HostMethod kCallAction{kClass, "callAction", "(IIIIIILjava/lang/String;)I"};
}  // namespace video

}  // namespace qm::host
