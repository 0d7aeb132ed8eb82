// Cached reads and signed actions. Any reply may log the user out, which destroys the player inside its own handler.

#include <algorithm>

#include "base/Deployment.h"
#include "base/Text.h"
#include "data/player/Player.h"
#include "net/Signing.h"
#include "net/VDataRequest.h"
#include "platform/PlatformUtils.h"

namespace qm {

namespace {

// Joins only the values, in their given order: values "3" and "12" give "3-12". Names play no
// part, so reads with the same values share one cache key and one list of waiters unless preload
// is given an explicit key.
std::string keyOf(const RequestParams& params) {
    std::vector<std::string> values;
    for (const auto& param : params) values.push_back(param.value);
    return join(values, "-");
}

bool isSuccess(const Json& reply) {
    return reply.isObject() && reply["errcode"].asInt() == 0;
}

std::string messageOf(const Json& reply) {
    return reply.isObject() ? reply["msg"].asString() : kBadReplyMessage;
}

// A code of 300 or more means that a server did answer, so the user is told of a system error;
// anything lower is reported as a network failure.
const char* messageOfFailedAction(const VDataRequestTask& task) {
    return task.responseCode >= 300 ? "系统错误，请稍后重试" : kNetworkFailedMessage;
}

}  // namespace

// Returns true when the cache is fresh, with the callback already called, and false when the
// callback has to wait for a reply. "force" skips the freshness check, but still joins a read that
// is under way for the same key.
bool Player::preload(RequestParams params, StatusCallback callback, const void* target, bool force,
                     const std::string& key) {
    const std::string cacheKey = key.empty() ? keyOf(params) : key;
    if (!force && !isExpired(cacheKey)) {
        if (callback) callback(true, "");
        return true;
    }
    // The question must come before the add: the new waiter would otherwise count as a read under
    // way, and none would be sent. Of two calls for one key in a row, the first sends and the
    // second only waits.
    if (!waiters_.awaits(cacheKey)) sendRead(std::move(params), cacheKey);
    waiters_.add(cacheKey, target, std::move(callback));
    return false;
}

void Player::sendRead(RequestParams params, const std::string& key) {
    // The stamp goes on a copy. The handler keeps the unstamped parameters, so a read that is
    // asked again gets one fresh stamp instead of a second one beside the old.
    RequestParams stamped = params;
    stamped.push_back(dataStamp());
    // The number comes from the counter that actions and syncs use too, which puts all three in
    // one order of sending for applyReply.
    VDataRequest::getInstance()->get(
        format("%s/get_data.php", Deployment::current().BASEURL), std::move(stamped),
        [this, key, params = std::move(params), sentAs = ++requestsSent_](VDataRequestTask* task) {
            onReadReply(*task, key, params, sentAs);
        },
        this);
}

void Player::onReadReply(const VDataRequestTask& task, const std::string& key, const RequestParams& params,
                         uint64_t sentAs) {
    const Json reply = task.reply();
    std::vector<std::string> overtaken;
    const Applied applied = applyReply(reply, Answering::Read, sentAs, &overtaken);
    // Has to stay ahead of every use of a member, since the player may be gone by now.
    if (applied == Applied::LoggedOut) return;
    // What the read asked for was left out, as the reply of a later change has written it since. The read is asked
    // again, and its waiters wait on.
    if (std::ranges::find(overtaken, key) != overtaken.end()) return sendRead(params, key);
    const bool refused = applied == Applied::Refused;
    const std::string message = !task.ok ? kNetworkFailedMessage : refused ? kBadReplyMessage : messageOf(reply);
    // A failed or refused read still counts as a success when the cache holds an older copy. The
    // waiters then get true together with the message of the failure.
    waiters_.answer(key, (!refused && isSuccess(reply)) || hasCache(key), message);
}

// Syncs first only if records are waiting; with none, the action goes out at once.
void Player::act(RequestParams params, ActCallback callback, const void* target, bool syncFirst) {
    if (!syncFirst || !hasSyncData()) return internalAct(std::move(params), std::move(callback), target);

    // Registered before the sync, so that removeCallback reaches it while it waits.
    const std::string key = registerAction(std::move(callback), target);
    // Holds the key and not the callback, which stays in actCallbacks_. If the sync fails, the
    // action is never sent and its caller gets the sync's message.
    const auto afterSync = [this, key, params = std::move(params)](bool ok, const std::string& message) {
        if (ok) {
            sendAction(params, key);
        } else {
            answerAction(key, false, message, {});
        }
    };
    // The waiter is registered under the player, not under the caller's target. Removing the
    // caller's callback therefore does not stop the action from being sent after the sync.
    syncToServer("act", afterSync, this);
}

void Player::internalAct(RequestParams params, ActCallback callback, const void* target) {
    sendAction(std::move(params), registerAction(std::move(callback), target));
}

// The running index gives each action its own key, such as "__action-7__". A key still finds the
// right entry after others have been erased, which a position would not.
std::string Player::registerAction(ActCallback callback, const void* target) {
    actCallbacks_.push_back({format("__action-%d__", actionIndex_++), target, std::move(callback)});
    return actCallbacks_.back().key;
}

// Nothing is merged here, unlike in preload: two equal actions are posted twice.
void Player::sendAction(RequestParams params, const std::string& key) {
    appendSignature(params, dataStamp());
    VDataRequest::getInstance()->post(
        format("%s/act.php", Deployment::current().BASEURL), std::move(params),
        [this, key, sentAs = ++requestsSent_](VDataRequestTask* task) { onActionReply(*task, key, sentAs); }, this);
}

void Player::onActionReply(const VDataRequestTask& task, const std::string& key, uint64_t sentAs) {
    const Json reply = task.reply();
    const Applied applied = applyReply(reply, Answering::Change, sentAs);
    if (applied == Applied::LoggedOut) return;
    if (applied == Applied::Refused) return answerAction(key, false, kBadReplyMessage, {});
    answerAction(key, isSuccess(reply), task.ok ? messageOf(reply) : messageOfFailedAction(task), reply["result"]);
}

void Player::answerAction(const std::string& key, bool ok, const std::string& message, const Json& result) {
    const auto action = std::ranges::find(actCallbacks_, key, &ClientActCallbackContext::key);
    if (action == actCallbacks_.end()) return;
    // The callback is moved out and its entry erased before the call, because it may itself start
    // an action or remove callbacks, and a change of the list would invalidate the iterator.
    const ActCallback callback = std::move(action->callback);
    actCallbacks_.erase(action);
    if (callback) callback(ok, message, result);
}

void Player::removeCallback(const void* target) {
    waiters_.remove(target);
    for (auto& action : actCallbacks_) {
        // The entry stays, so a reply still finds its key and clears it away; answerAction skips
        // the empty callback.
        if (action.target == target) action.callback = nullptr;
    }
}

void Player::dezoUpdate() {
    const std::string uid = PlatformUtils::dezoGetUID();
    if (uid.empty()) return;
    VDataRequest::getInstance()->get(
        format("%s/dezo.php?type=update", Deployment::current().BASEURL),
        {{"uid", uid}, {"name", PlatformUtils::dezoGetName()}, {"avatar", PlatformUtils::dezoGetAvatarUri()}},
        [this](VDataRequestTask* task) { dealServerData(task->reply()); }, this);
}

RequestParamData Player::dataStamp() {
    return {"t", getRuntime("timestamp").asString()};
}

}  // namespace qm
