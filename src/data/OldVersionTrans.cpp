/*
 * Trades the credentials that an older version left in UserDefaults for a current login, by one
 * request to transfer_user.php. transUser sends them as cookies, handleReply judges the answer,
 * and clearOldVersion discards them. A failed transfer or an answer that is no JSON object only
 * adds to a stored count, so the credentials survive for another try.
 */
#include "data/OldVersionTrans.h"

#include "base/Deployment.h"
#include "base/Text.h"
#include "data/Client.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"
#include "engine/io/UserDefaults.h"
#include "net/Signing.h"
#include "net/VDataRequest.h"
#include "platform/PlatformUtils.h"

namespace qm {
namespace {

constexpr int kMaxAttempts = 3;

void clearOldVersion() {
    auto* defaults = UserDefaults::getInstance();
    for (const char* key : {"gs_anony", "gs_pass", "user_agent"}) defaults->setString(key, "");
    for (const char* key : {"anony_uid", "login_uid"}) defaults->setInt(key, 0);
    for (const char* directory : {"cache/", "pic/"})
        files::remove(FileUtils::getInstance()->writablePath() + directory);
}

void countFailedAttempt() {
    auto* defaults = UserDefaults::getInstance();
    const int64_t failures = defaults->getInt64("transfer_user_times") + 1;
    // The count is stored, so it adds up over app starts: with 2 stored, this failure makes 3 and
    // gives the account up.
    if (failures >= kMaxAttempts) clearOldVersion();
    defaults->setInt("transfer_user_times", failures);
}

void handleReply(const VDataRequestTask& task) {
    const Json reply = Json::parse(task.body);
    // A captive portal's page is no verdict on the account.
    if (!task.ok || !reply.isObject()) return countFailedAttempt();

    if (Client::acceptToken(task.responseCookie("gs_token"), reply)) {
        // Read before clearOldVersion sets it to 0. A stored 0 means no social login, so it must
        // not match a user_id of 0.
        const int socialId = UserDefaults::getInstance()->getInt("login_uid");
        const bool isSocial = socialId > 0 && socialId == reply["data"]["user_id"].asInt();
        Client::getInstance()->setLogin(isSocial ? "qq" : "anony", reply);
    }
    // An object settles the move even when its token was not accepted: there is no further try.
    clearOldVersion();
}

}  // namespace

bool OldVersionTrans::canTrans() {
    const auto* defaults = UserDefaults::getInstance();
    return !defaults->getString("gs_anony").empty() || !defaults->getString("gs_pass").empty();
}

bool OldVersionTrans::transUser(std::function<void()> done) {
    if (!canTrans()) {
        if (done) done();
        return false;
    }
    const std::string deviceId = PlatformUtils::getDeviceId();
    const long long now = Client::serverTime();
    // The signature covers the same `now` that is sent as "time": device "ab" at 1700 signs
    // "ab.1700".
    RequestParams params{{"device_id", deviceId}, {"time", now}, {"sign", codeSign(format("%s.%lld", deviceId, now))}};
    const auto onReply = [done = std::move(done)](VDataRequestTask* task) {
        handleReply(*task);
        if (done) done();
    };
    const auto task = VDataRequest::getInstance()->get(format("%s/transfer_user.php", Deployment::current().BASEURL),
                                                       std::move(params), onReply, nullptr);

    const auto* defaults = UserDefaults::getInstance();
    for (const char* name : {"gs_anony", "gs_pass"}) task->setCookie(name, defaults->getString(name));
    task->userAgent = defaults->getString("user_agent");
    task->captureCookies = true;
    return true;
}

}  // namespace qm
