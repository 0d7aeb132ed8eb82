/*
 * Logs users in and out and owns the Player of the current one. login and dezoLogin send a request
 * and queue a waiter; the reply is checked, its token stored and the user switched by setLogin
 * before the waiter hears of it. Both logouts go through endLogin. The Player is created on demand
 * for whoever is current at that moment, so it has to be reset before the user or their cached
 * data changes.
 */
#include "data/Client.h"

#include <algorithm>

#include "base/Deployment.h"
#include "base/Text.h"
#include "data/cache/Cache.h"
#include "data/files/FileServer.h"
#include "data/player/Player.h"
#include "engine/io/UserDefaults.h"
#include "framework/VEventDispatcher.h"
#include "net/Signing.h"
#include "net/VDataRequest.h"
#include "platform/PlatformUtils.h"
#include "platform/System.h"

namespace qm {
namespace {

// One name for three places: the cookie, the member of a login result and the stored default.
constexpr const char* kToken = "gs_token";

// A number with several accounts is only logged in once the pupil has chosen one.
bool isLoginFinished(const Json& result) {
    return !result.has("login_finished") || result["login_finished"].asInt() != 0;
}

}  // namespace

// Tests run from the outermost failure inwards: no connection, a reply that is no object, then the
// service's own "msg", which is used for a success as well.
std::string loginMessage(const VDataRequestTask& task, const Json& reply) {
    if (!task.ok) return kNetworkFailedMessage;
    if (!reply.isObject()) return kBadReplyMessage;
    return reply.has("msg") ? reply["msg"].asString() : kLoginFailedMessage;
}

Client::Client() {
    createRuntime();
}

// The Player goes while the rest of the Client still exists. The queue is asked for by
// existingInstance so that shutting down does not create one.
Client::~Client() {
    player_.reset();
    if (auto* queue = VDataRequest::existingInstance()) queue->removeTask(this);
}

void Client::signWithTimestamp(RequestParams& params) {
    appendSignature(params, {"timestamp", serverTime()});
}

// The user id is read just once, at creation. A Player that is kept across a change of user would
// still be the old user's.
Player* Client::currentPlayer() {
    if (!player_) player_ = std::make_unique<Player>(currentUserId());
    return player_.get();
}

Player* Client::reloadCurrentPlayer() {
    player_.reset();
    return currentPlayer();
}

// Turns a type such as "phone" into the action "phone_login". The signature is appended last, when
// the other parameters are complete.
void Client::login(const std::string& type, RequestParams params, ActCallback callback, const void* target,
                   const std::string& token) {
    params.insert(params.begin(), {{"type", type + "_login"}, {"device_id", PlatformUtils::getDeviceId()}});
    signWithTimestamp(params);
    // Type and target may be the same for two logins in flight, so the counter tells their waiters
    // apart: "__act__0", "__act__1". The reply carries the key and not the callback, which can
    // therefore be removed in the meantime.
    const std::string key = format("__act__%d", actionCounter_++);
    const auto onReply = [this, type, key](VDataRequestTask* task) { onLoginReply(*task, type, key); };
    const auto task = VDataRequest::getInstance()->get(format("%s/act.php", Deployment::current().BASEURL),
                                                       std::move(params), onReply, this);
    task->captureCookies = true;
    task->setCookie(kToken, token);
    actionWaiters_.push_back({key, target, std::move(callback)});
}

void Client::onLoginReply(const VDataRequestTask& task, const std::string& type, const std::string& actionKey) {
    const Json reply = task.reply();
    const Json& result = reply["result"];
    const std::string cookie = task.responseCookie(kToken);
    // A reply that would cost more than any may is not taken, and the login fails with nothing stored.
    const bool refused = Player::refusesLoginReply(reply);
    const bool accepted = !refused && acceptToken(cookie.empty() ? result[kToken].asString() : cookie, reply);
    // While an account is still to be chosen, the token is stored but the current user stays. The
    // waiter is told of success all the same and has to look at "login_finished" itself.
    if (accepted && isLoginFinished(result)) setLogin(type, reply);

    const auto waiter = std::ranges::find(actionWaiters_, actionKey, &ClientActCallbackContext::key);
    // A waiter that was removed misses the news, but the login above has already taken effect.
    if (waiter == actionWaiters_.end()) return;
    const ActCallback callback = std::move(waiter->callback);
    // Taken off the list before it is called, so the callback may start another login or remove
    // waiters.
    actionWaiters_.erase(waiter);
    if (!callback) return;
    if (refused) return callback(false, kLoginFailedMessage, Json::null());
    // A step that brings no acceptable token still succeeds if its result has "success".
    callback(accepted || result.has("success"), loginMessage(task, reply), result);
}

void Client::dezoLogin(StatusCallback callback, const void* target) {
    const std::string uid = PlatformUtils::dezoGetUID();
    if (uid.empty()) return;
    RequestParams params{
        {"uid", uid}, {"name", PlatformUtils::dezoGetName()}, {"avatar", PlatformUtils::dezoGetAvatarUri()}};
    const auto onReply = [this](VDataRequestTask* task) { onDezoLoginReply(*task); };
    const auto task = VDataRequest::getInstance()->get(format("%s/dezo.php?type=login", Deployment::current().BASEURL),
                                                       std::move(params), onReply, this);
    task->captureCookies = true;
    dezoWaiters_.push_back({target, std::move(callback)});
}

// One reply answers all the waiters queued so far, whichever of them sent the request.
void Client::onDezoLoginReply(const VDataRequestTask& task) {
    const Json reply = task.reply();
    const bool ok = !Player::refusesLoginReply(reply) && acceptToken(task.responseCookie(kToken), reply);
    if (ok) setLogin("dezo", reply);

    // One at a time, so that a callback can still remove a later waiter, or add one for a new attempt.
    for (size_t remaining = dezoWaiters_.size(); remaining > 0; --remaining) {
        const CallbackContext waiter = std::move(dezoWaiters_.front());
        dezoWaiters_.pop_front();
        if (!waiter.removed && waiter.callback) waiter.callback(ok, reply["msg"].asString());
    }
}

// All the checks come before the write, so a rejected reply leaves the earlier token in place.
bool Client::acceptToken(const std::string& token, const Json& reply) {
    if (token.empty() || !reply["data"].isObject() || reply["errcode"].asInt() != 0) return false;
    UserDefaults::getInstance()->setString(kToken, token);
    return true;
}

void Client::setLogin(const std::string& type, const Json& reply) {
    auto* defaults = UserDefaults::getInstance();
    defaults->setInt("stat_login_times", defaults->getInt64("stat_login_times") + 1);

    // The old player goes before any group does, as it may be the same user's.
    player_.reset();
    const int userId = reply["data"]["user_id"].asInt();
    // The order matters: currentPlayer reads the id set here, and the group must be emptied before
    // dealServerData fills it, or old items would mix with the reply's.
    setCurrentUser(userId, type);
    Cache::getInstance()->removeGroupExceptLogQueue(Cache::userGroupName(userId));
    currentPlayer()->dealServerData(reply);

    // Asked afresh: the reply may have ended the login again.
    const int current = currentUserId();
    System::setUserAccount(current, current > 0 ? currentPlayer()->getGradeSectionId() : 0);
}

void Client::logout() {
    endLogin(UnsentRecords::Wipe);
}

void Client::forceLogout() {
    endLogin(UnsentRecords::Keep);
}

// Ends the login for both kinds of logout; `records` decides just whether the log queue survives.
void Client::endLogin(UnsentRecords records) {
    player_.reset();
    FileServer::getInstance()->removeAllData();
    // Drops login requests still under way, whose late reply could log someone in again.
    VDataRequest::getInstance()->removeTask(this);

    // The name is worked out before the user is set to 0, after which it would be the group of
    // user 0.
    const std::string group = Cache::userGroupName(currentUserId());
    if (records == UnsentRecords::Keep) {
        Cache::getInstance()->removeGroupExceptLogQueue(group);
    } else {
        Cache::getInstance()->removeGroup(group);
    }
    setCurrentUser(0, "");
    UserDefaults::getInstance()->remove(kToken);
    // Raised last, so listeners already find nobody logged in.
    VEventDispatcher::getInstance()->dispatchEvent("logout");
}

void Client::removeCallback(const void* target) {
    for (auto& waiter : dezoWaiters_) {
        // Marked and emptied rather than erased, because onDezoLoginReply may be counting through
        // this list, and a shorter one would leave it popping from an empty list.
        if (waiter.target == target) waiter = {.removed = true};
    }
    actionWaiters_.remove_if([target](const auto& waiter) { return waiter.target == target; });
    if (player_) player_->removeCallback(target);
}

}  // namespace qm
