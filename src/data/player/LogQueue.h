#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"

namespace qm {

class CacheBase;

// The learning records that wait to be sent, kept on disk in numbered batches "log0", "log1", ... The entry "loginfo"
// holds "head", the oldest batch, and "top", the one being filled.
//
// Beside them, "loground" holds the record of the round being played, as it would read if the pupil left now. So a
// round that never ends, because of a kill or a forced logout, still has its answers on disk.
class LogQueue {
public:
    static constexpr int kBatchSize = 10;

    explicit LogQueue(CacheBase& cache) : cache_(cache) {}

    // Stamps, signs and saves a record. While the oldest batch is on its way to the service it is left as it is.
    void add(const std::string& type, Json data, int userId, bool oldestIsInFlight);

    // Stamps, signs and saves the open round's record in place of the last one. It is not sent while it is held.
    void hold(const std::string& type, Json data, int userId);
    // Moves the held record, if any, into the queue: once, wherever a kill interrupts that.
    void release(bool oldestIsInFlight);
    void discardHeld();

    // The oldest batch that holds records, or a null value.
    const Json& oldestBatch();
    // Deletes that batch, once the service has it.
    void dropOldestBatch();
    // The data of the records of that type that the service may not have yet, oldest first.
    std::vector<Json> waitingData(std::string_view type);

private:
    Json signedRecord(const std::string& type, Json data, int userId);
    void append(Json record, bool oldestIsInFlight);
    Json& topBatch();
    int head();
    int top();
    Json& info();
    void startBatch(int number);

    CacheBase& cache_;
};

}  // namespace qm
