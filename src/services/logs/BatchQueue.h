#pragma once

#include <functional>
#include <string>

#include "base/Json.h"
#include "base/RequestParamData.h"

namespace qm {

/// The records of one usage log, in memory, and their upload: one batch at a time, oldest first.
/// A batch that fails stays and is sent again, unchanged, by the next flush.
class BatchQueue {
public:
    /// Where a batch goes and the fields that carry it.
    struct Upload {
        std::string url;
        RequestParams fields;
    };
    struct Rules {
        /// A batch that reaches this many records is flushed.
        int batchSize;
        /// Asked at each flush.
        std::function<bool()> mayUpload = [] { return true; };
        /// Given the batch as JSON text.
        std::function<Upload(const std::string& records)> describeUpload;
        /// Starts the transfer in this frame, for a log that is flushed as the app ends.
        bool startsAtOnce = false;
    };

    explicit BatchQueue(Rules rules);
    ~BatchQueue();
    BatchQueue(const BatchQueue&) = delete;
    BatchQueue& operator=(const BatchQueue&) = delete;

    void add(Json record);
    void flush();

private:
    void finishUpload(bool ok);

    Rules rules_;
    Json filling_ = Json::array();
    /// The batch being sent or waiting to be sent again, as JSON text; empty when there is none.
    std::string closed_;
    bool sending_ = false;
};

}  // namespace qm
