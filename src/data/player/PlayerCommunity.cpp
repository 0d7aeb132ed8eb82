// Red envelopes, rankings, classes and messages.

#include <algorithm>

#include "base/JsonTools.h"
#include "base/Text.h"
#include "data/Client.h"
#include "data/cache/CacheBase.h"
#include "data/player/Player.h"
#include "data/player/rules/BoardRules.h"
#include "net/Signing.h"
#include "platform/PlatformUtils.h"

namespace qm {

// Reads the cached entries for red envelopes, rankings, classes and messages, and sends the
// envelope actions. The envelope getters pass through here, so an expired entry reads as null. The
// ranking and class getters bring the user's own figures up to date in the cached lists before
// returning them. Messages are marked read locally and logged for the service, and
// keepWaitingReads uses those waiting logs to mark them again in an inbox that has just arrived.
const Json& Player::getUnlessExpired(const std::string& key) {
    return isExpired(key) ? Json::null() : getData(key);
}

const Json& Player::getPocketInfo() {
    return getUnlessExpired("pocket");
}

const Json& Player::getPocketResult() {
    return getUnlessExpired("pocket_open");
}

const Json& Player::getPocketBoard() {
    return getUnlessExpired("pocket_board");
}

const Json& Player::getPocketHistory() {
    return getUnlessExpired("pocket_history");
}

void Player::preloadPocket(bool force) {
    preload({{"type", "pocket"}}, {}, this, force);
}

// Actions that move money carry a checksum of their own, tied to the user, the device and the second.
RequestParams Player::pocketAction(const std::string& type) {
    const std::string device = PlatformUtils::getDeviceId();
    // The time is read once, because the signed text and the "st" parameter must hold the same
    // second.
    const std::string time = std::to_string(Client::serverTime());
    // The signed text has the form "type=pocket_draw&user_id=7&device_id=abc&st=1000", so the
    // order of its parts matters.
    const int checksum =
        codeSign(format("type=%s&user_id=%d&device_id=%s&st=%s", type, getProfile()["id"].asInt(), device, time));
    return {{"type", type}, {"device_id", device}, {"st", time}, {"cs", checksum}};
}

void Player::pocketQiang(const std::string& pocketType, ActCallback callback, const void* target) {
    RequestParams params = pocketAction("pocket_open");
    params.emplace_back("pocket_type", pocketType);
    act(std::move(params), std::move(callback), target);
}

void Player::pocketDrawCash(ActCallback callback, const void* target) {
    act(pocketAction("pocket_draw"), std::move(callback), target);
}

const Json& Player::getClan() {
    Json& clan = editData("clan");
    if (Json* members = clan.find("members")) {
        // Changes the cached list in place and saves nothing here. The user's own row is looked up
        // afterwards, so that the clan's current_no is the renewed one; without such a row the
        // clan keeps the number it had.
        replaceAndSortBoard(*members, getProfile());
        const Json& own = elementById(*members, getProfile()["id"].asInt());
        if (!own.isNull()) clan.SetMember("current_no", own["current_no"]);
    }
    return clan;
}

const Json& Player::getTopPlayers() {
    Json& rows = editData("top_players");
    replaceAndSortBoard(rows, getProfile());
    return rows;
}

const Json& Player::getBanji() {
    Json& classes = editData("banjis");
    for (Json& banji : classes.elements()) {
        Json* groups = banji.find("groups");
        if (!groups) continue;
        for (Json& group : groups->elements()) showOwnFigures(group, getProfile());
    }
    // An empty list is returned as null, so callers have one case to test for.
    return classes.elements().empty() ? Json::null() : classes;
}

void Player::replyedThumbUp(int fromUserId) {
    Json& received = editData("thumbup_logs");
    if (!received.isArray()) return;
    for (Json& thumbUp : received.elements()) {
        // Marks each thumb-up from this user, not just the first.
        if (thumbUp["from_user_id"].asInt() == fromUserId) thumbUp.SetMember("replyed", 1);
    }
    cacheGroup_.save("thumbup_logs");
}

const Json& Player::getMessages() {
    return getData("messages")["messages"];
}

int Player::getUnreads() {
    return getData("messages")["unreads"].asInt();
}

// Marks messages read again when their views still wait in the log queue, since an inbox from the
// service may not know of them yet.
void Player::keepWaitingReads() {
    Json* messages = editData("messages").find("messages");
    if (!messages || !messages->isArray()) return;
    int readAgain = 0;
    for (const Json& view : logQueue_.waitingData("view_message")) {
        Json* message = findById(*messages, view["id"].asInt());
        // Messages already read do not count, so a view logged twice lowers the number once. With
        // 5 unread and two waiting views of one message, 4 remain.
        if (!message || (*message)["unread"].asInt() == 0) continue;
        message->SetMember("unread", 0);
        ++readAgain;
    }
    if (readAgain == 0) return;
    Json& inbox = editData("messages");
    // The count covers the whole inbox and is lowered, not recounted; it stops at 0.
    inbox.SetMember("unreads", std::max(0, getUnreads() - readAgain));
    cacheGroup_.save("messages");
}

void Player::viewMessageLocal(int messageId) {
    Json& inbox = editData("messages");
    if (Json* messages = inbox.find("messages"); messages && messages->isArray()) {
        if (Json* message = findById(*messages, messageId)) message->SetMember("unread", 0);
        const auto isUnread = [](const Json& message) { return message["unread"].asInt() != 0; };
        // Recounts the list instead of subtracting one, so viewing a message twice changes nothing
        // and is not saved again.
        const auto unreads = std::ranges::count_if(messages->elements(), isUnread);
        if (unreads != getUnreads()) {
            inbox.SetMember("unreads", unreads);
            cacheGroup_.save("messages");
        }
    }
    // The view is logged even when the message is not in the cached list. keepWaitingReads reads
    // these logs until they leave the queue.
    addLog("view_message", Json{{"id", messageId}});
    syncToServer("view_message");
}

}  // namespace qm
