/*
 * Sends the phone requests shared by the login, binding and account panels, and decides where a
 * login leads. loginByPhone ends the wait and passes accepted answers to its caller, which
 * completes the sign-in, offers the accounts or reads the result itself. nextPageIntent carries
 * backType and reload_tag through each replacement, so completeSignIn still finds them on the last
 * page.
 */
#include "account/login/PhoneRequests.h"

#include "account/login/KeypadForm.h"
#include "account/login/MultiUserSelectPanel.h"
#include "base/Deployment.h"
#include "net/VDataRequest.h"
#include "platform/PlatformUtils.h"
#include "routes/Routes.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// The "code" of a refusal after which a code that was already typed is of no use.
constexpr int kNumberRefused = 10;

// An accepted reply can still leave nobody signed in, as when it lists several accounts. Both the
// reply and the client's user type must therefore agree.
bool isSignedIn(const Json& result) {
    return result["success"].asInt() >= 1 && Client::currentUserType() == "phone";
}

}  // namespace

void internalAct(RequestParams params, ActCallback callback, const void* owner) {
    Client::signWithTimestamp(params);
    const auto onReply = [callback = std::move(callback)](VDataRequestTask* task) {
        const Json reply = task->reply();
        // A reply without "errcode" reads as -1 and so counts as failed.
        callback(reply["errcode"].asInt(-1) == 0, loginMessage(*task, reply), reply["result"]);
    };
    VDataRequest::getInstance()->post(format("%s/act.php", Deployment::current().BASEURL), std::move(params), onReply,
                                      owner);
}

void requestSmsCode(VSceneBase* screen, KeypadForm* form, const std::string& purpose, std::int64_t& lastCodeTime) {
    if (!form->hasWholePhone()) return;
    // The time is written through the reference when the reply arrives, so the variable must
    // outlive this call; the callers pass fields of LastCodeTimes. A failed request leaves the
    // earlier time alone.
    const auto onSent = [&lastCodeTime](const Json&) { lastCodeTime = Client::serverTime(); };
    const auto onFailure = [form](const std::string& message, const Json& result) {
        if (result["code"] == kNumberRefused) form->clearCode();
        toastError(message);
    };
    internalAct({{"type", "phone_code"},
                 {"extra", purpose},
                 {"phone_no", form->value("phone")},
                 {"device_id", PlatformUtils::getDeviceId()}},
                behindOverlay(screen, onSent, {.overlay = blockingSpinner(), .onFailure = onFailure}), screen);
}

void loginByPhone(VSceneBase* screen, RequestParams params, OnLoginAnswer onAnswer) {
    const auto onReply = [endWait = behindOverlay(screen, {}, {.overlay = blockingSpinner()}),
                          onAnswer = std::move(onAnswer)](bool ok, const std::string& message, const Json& result) {
        // The wait ends first, since onAnswer may finish or replace the screen.
        endWait(ok, message, result);
        if (ok) onAnswer(isSignedIn(result), message, result);
    };
    Client::getInstance()->login("phone", std::move(params), onReply, screen);
}

// The intent's password is already a digest and is sent as it stands. The delete panel appends its
// action to this list.
RequestParams chosenAccountLogin(const Json& intent, int userId) {
    return {{"phone_no", intent["phone_no"].asString()},
            {"phone_action", "login"},
            {"password", intent["password"].asString()},
            {"enable_multi", 1},
            {"select_user_id", userId}};
}

Json nextPageIntent(const VSceneBase* screen, Json members) {
    members.at("backType") = screen->intent["backType"].asString();
    // Copied only if present, so that completeSignIn can still fall back to "login".
    if (screen->intent.has("reload_tag")) members.at("reload_tag") = screen->intent["reload_tag"];
    return members;
}

void offerAccounts(VSceneBase* screen, const Json& result, const std::string& phone, const std::string& digest) {
    // An answer without several accounts does nothing here and shows no message.
    if (result["multi_user"].asInt() <= 0) return;
    const Json choice{{"users", result["users"]},
                      {"phone_no", phone},
                      {"password", digest},
                      {"phone_action", "login"},
                      {"enable_multi", 1}};
    openPanel<MultiUserSelectPanel>(nextPageIntent(screen, choice), START_REPLACE);
}

void completeSignIn(VSceneBase* screen) {
    if (screen->intent["backType"] != "reload") return screen->finishWithData({{"login_type", "phone"}});
    const auto home = routes::homeScene();
    home->setIntent("reload_tag", screen->intent["reload_tag"].asString("login"));
    VDirector::getInstance()->replaceAndPopTo(home, 0);
}

}  // namespace qm
