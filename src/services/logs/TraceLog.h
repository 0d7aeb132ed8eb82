#pragma once

#include <string>

#include "engine/core/Singleton.h"
#include "services/logs/BatchQueue.h"

namespace qm {

/// The funnel steps of ads and of the mall, such as "mall-buy.12". They are recorded when the
/// setting "enable_trace_admall" was on as this object was created.
class TraceLog : public Singleton<TraceLog> {
public:
    TraceLog();

    void log(const std::string& step);
    void flush();

    /// The app and the device, as the trace describes them.
    static std::string getClient();

private:
    BatchQueue::Upload describeUpload(const std::string& records) const;

    bool enabled_;
    std::string client_;
    std::string deviceId_;
    BatchQueue batches_;
};

}  // namespace qm
