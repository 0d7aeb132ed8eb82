#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Singleton.h"
#include "services/screen/Requests.h"

/// What the sign-in, binding and account-choosing panels ask of the service, and how a sign-in ends.
namespace qm {

class KeypadForm;

/// When each kind of panel last had a code sent, in server seconds. The wait outlasts the panel.
struct LastCodeTimes : Singleton<LastCodeTimes> {
    std::int64_t signIn = 0;
    std::int64_t binding = 0;
};

/// Posts a signed action that needs no login. Its reply's items are not cached.
void internalAct(RequestParams params, ActCallback callback, const void* owner);

/// Has a code sent to the form's number for a purpose ("register", "reg_reset" or "bind") and notes the time.
void requestSmsCode(VSceneBase* screen, KeypadForm* form, const std::string& purpose, std::int64_t& lastCodeTime);

using OnLoginAnswer = std::function<void(bool signedIn, const std::string& message, const Json& result)>;

/// A phone login behind the spinner. A failure is toasted and is no answer.
void loginByPhone(VSceneBase* screen, RequestParams params, OnLoginAnswer onAnswer);
/// The parameters of a login as the intent's "phone_no" and "password" that names one of the number's accounts.
RequestParams chosenAccountLogin(const Json& intent, int userId);

/// `members` and what every page of a sign-in hands on: "backType" and "reload_tag".
Json nextPageIntent(const VSceneBase* screen, Json members);
/// When the answer lists several accounts, replaces the panel by the choice between them.
void offerAccounts(VSceneBase* screen, const Json& result, const std::string& phone, const std::string& digest);
/// With the "backType" "reload", starts the app over at home; otherwise closes with {"login_type": "phone"}.
void completeSignIn(VSceneBase* screen);

}  // namespace qm
