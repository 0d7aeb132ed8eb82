// Sending the learning records. A batch is deleted only once the service has plainly taken it.

#include "base/Deployment.h"
#include "base/Text.h"
#include "data/player/Player.h"
#include "net/Signing.h"
#include "net/VDataRequest.h"
#include "platform/PlatformUtils.h"

namespace qm {

namespace {
constexpr const char* kSyncKey = "__sync_to_server__";
}

void Player::addLog(const std::string& type, const LogFiller& filler) {
    Json data = Json::object();
    if (filler) filler(data);
    addLog(type, std::move(data));
}

void Player::addLog(const std::string& type, Json data) {
    logQueue_.add(type, std::move(data), getProfile()["id"].asInt(userId_), syncing_);
}

void Player::keepOpenRound(const std::string& type, Json data) {
    // The time magic may have taken back the only answer.
    if (data["answer"].empty()) return logQueue_.discardHeld();
    logQueue_.hold(type, std::move(data), getProfile()["id"].asInt(userId_));
}

void Player::queueOpenRound() {
    logQueue_.release(syncing_);
}

// The round's last record takes the place of the open one first, so that no kill can leave both.
void Player::logRound(const std::string& type, Json data) {
    keepOpenRound(type, std::move(data));
    queueOpenRound();
}

bool Player::hasSyncData() {
    return !logQueue_.oldestBatch().isNull();
}

void Player::syncToServer(const std::string& tag, StatusCallback callback, const void* target, bool force) {
    if (callback) waiters_.add(kSyncKey, target, std::move(callback));
    if (syncing_) return;
    if (force || hasSyncData()) {
        postBatch(tag, logQueue_.oldestBatch());
    } else {
        waiters_.answer(kSyncKey, true, "同步成功");
    }
}

void Player::postBatch(const std::string& tag, const Json& records) {
    const bool carriesRecords = !records.isNull();
    const std::string logs = carriesRecords ? records.dump() : "";
    RequestParams params{{"tag", tag}, {"logs", logs}, {"cs", codeSign(logs)}, dataStamp()};
    for (const char* entry : {"items", "messages"}) {
        if (isExpired(entry)) params.emplace_back(entry, 1);
    }
    params.emplace_back("device_id", PlatformUtils::getDeviceId());

    syncing_ = true;
    VDataRequest::getInstance()->post(
        format("%s/sync_data.php", Deployment::current().BASEURL), std::move(params),
        [this, carriesRecords, sentAs = ++requestsSent_](VDataRequestTask* task) {
            onSyncReply(*task, carriesRecords, sentAs);
        },
        this);
}

void Player::onSyncReply(const VDataRequestTask& task, bool carriedRecords, uint64_t sentAs) {
    syncing_ = false;
    // Anything but a JSON object came from something other than the service, such as a captive portal.
    const Json reply = task.reply();
    if (!reply.isObject()) return waiters_.answer(kSyncKey, false, kNetworkFailedMessage);

    // A batch that met an expired login was not counted. It waits for this user's next login, unless it is a
    // guest's, which would be refused again at every sync.
    const bool refused = endsLogin(reply);
    if (carriedRecords && (!refused || userId_ == 0)) logQueue_.dropOldestBatch();

    // While more records wait, the reply's data is older than what has been settled here.
    if (refused || !hasSyncData()) {
        const Applied applied = applyReply(reply, Answering::Change, sentAs);
        if (applied == Applied::LoggedOut) return;
        // The records that it answers have gone, but what it carries was not taken: that is no success.
        if (applied == Applied::Refused) return waiters_.answer(kSyncKey, false, kBadReplyMessage);
    }
    syncToServer("");
}

}  // namespace qm
