#include "data/player/LogQueue.h"

#include <algorithm>

#include "base/Text.h"
#include "data/Client.h"
#include "data/cache/CacheBase.h"
#include "engine/core/Random.h"
#include "net/Signing.h"

namespace qm {

namespace {

constexpr const char* kInfoKey = "loginfo";
constexpr const char* kHeldKey = "loground";

std::string batchKey(int number) {
    return format("log%d", number);
}

bool hasRecord(const Json& batch, std::string_view id) {
    return std::ranges::any_of(batch.elements(), [id](const Json& record) { return record["unique_id"].view() == id; });
}

// The service counts an id once, so a record must not draw the id of one made in the same second.
std::string drawUniqueId(long long now, const Json& batch) {
    while (true) {
        const std::string id = format("%lld.%d", now, Random::integer(0, 100000));
        if (!hasRecord(batch, id)) return id;
    }
}

}  // namespace

void LogQueue::add(const std::string& type, Json data, int userId, bool oldestIsInFlight) {
    append(signedRecord(type, std::move(data), userId), oldestIsInFlight);
    if (topBatch().size() >= kBatchSize) startBatch(top() + 1);
}

void LogQueue::hold(const std::string& type, Json data, int userId) {
    cache_.setAndSave(kHeldKey, signedRecord(type, std::move(data), userId));
}

void LogQueue::release(bool oldestIsInFlight) {
    const Json record = cache_.get(kHeldKey);
    if (!record.has("unique_id")) return;
    // It is there already when the last run ended between these two steps.
    if (!hasRecord(topBatch(), record["unique_id"].view())) append(record, oldestIsInFlight);
    discardHeld();
    if (topBatch().size() >= kBatchSize) startBatch(top() + 1);
}

void LogQueue::discardHeld() {
    cache_.setAndSave(kHeldKey, Json::object());
}

Json LogQueue::signedRecord(const std::string& type, Json data, int userId) {
    const int64_t now = Client::serverTime();
    const std::string id = drawUniqueId(now, topBatch());
    const int checksum = codeSign("data=" + data.dump() + "&unique_id=" + id + "&user_id=" + std::to_string(userId));
    return {{"type", type}, {"unique_id", id}, {"create_time", now}, {"data", std::move(data)}, {"cs", checksum}};
}

void LogQueue::append(Json record, bool oldestIsInFlight) {
    if (top() < head()) startBatch(head());
    // A full batch is still the top one when the last run ended just after filling it.
    if (topBatch().size() >= kBatchSize || (oldestIsInFlight && top() == head())) startBatch(top() + 1);
    topBatch().PushBack(std::move(record));
    cache_.save(batchKey(top()));
}

Json& LogQueue::topBatch() {
    Json& batch = cache_.get(batchKey(top()));
    if (!batch.isArray()) batch = Json::array();
    return batch;
}

// Moving the head needs no save: after a restart the batches that are gone are skipped again.
const Json& LogQueue::oldestBatch() {
    while (true) {
        const Json& batch = cache_.get(batchKey(head()));
        if (batch.isArray() && !batch.empty()) return batch;
        if (head() >= top()) return Json::null();
        info().SetMember("head", head() + 1);
    }
}

void LogQueue::dropOldestBatch() {
    cache_.remove(batchKey(head()));
    if (head() < top()) info().SetMember("head", head() + 1);
}

std::vector<Json> LogQueue::waitingData(std::string_view type) {
    std::vector<Json> found;
    for (int number = head(); number <= top(); ++number) {
        for (const Json& record : cache_.get(batchKey(number)).elements()) {
            if (record["type"].view() == type) found.push_back(record["data"]);
        }
    }
    return found;
}

int LogQueue::head() {
    return info()["head"].asInt();
}

int LogQueue::top() {
    return info()["top"].asInt();
}

Json& LogQueue::info() {
    Json& info = cache_.get(kInfoKey);
    return info.isObject() ? info : cache_.setAndSave(kInfoKey, {{"top", 0}, {"head", 0}});
}

void LogQueue::startBatch(int number) {
    info().SetMember("top", number);
    cache_.save(kInfoKey);
}

}  // namespace qm
