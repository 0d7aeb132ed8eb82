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

std::string batchKey(int number) {
    return format("log%d", number);
}

// The service counts an id once, so a record must not draw the id of one made in the same second.
std::string drawUniqueId(long long now, const Json& batch) {
    while (true) {
        const std::string id = format("%lld.%d", now, Random::integer(0, 100000));
        const auto hasId = [&](const Json& record) { return record["unique_id"].view() == id; };
        if (std::ranges::none_of(batch.elements(), hasId)) return id;
    }
}

}  // namespace

void LogQueue::add(const std::string& type, Json data, int userId, bool oldestIsInFlight) {
    if (top() < head()) startBatch(head());
    if (oldestIsInFlight && top() == head()) startBatch(top() + 1);

    const std::string key = batchKey(top());
    Json& batch = cache_.get(key);
    if (!batch.isArray()) batch = Json::array();

    const int64_t now = Client::serverTime();
    const std::string id = drawUniqueId(now, batch);
    const int checksum = codeSign("data=" + data.dump() + "&unique_id=" + id + "&user_id=" + std::to_string(userId));
    batch.PushBack(
        {{"type", type}, {"unique_id", id}, {"create_time", now}, {"data", std::move(data)}, {"cs", checksum}});
    cache_.save(key);

    if (batch.size() >= kBatchSize) startBatch(top() + 1);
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
