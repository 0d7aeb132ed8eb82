#pragma once

#include <string>

#include "base/Json.h"

namespace qm {

class CacheBase;

// The learning records that wait to be sent, kept on disk in numbered batches "log0", "log1", ... The entry "loginfo"
// holds "head", the oldest batch, and "top", the one being filled.
class LogQueue {
public:
    static constexpr int kBatchSize = 10;

    explicit LogQueue(CacheBase& cache) : cache_(cache) {}

    // Stamps, signs and saves a record. While the oldest batch is on its way to the service it is left as it is.
    void add(const std::string& type, Json data, int userId, bool oldestIsInFlight);

    // The oldest batch that holds records, or a null value.
    const Json& oldestBatch();
    // Deletes that batch, once the service has it.
    void dropOldestBatch();

private:
    int head();
    int top();
    Json& info();
    void startBatch(int number);

    CacheBase& cache_;
};

}  // namespace qm
