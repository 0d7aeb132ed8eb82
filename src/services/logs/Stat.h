#pragma once

#include <string>

#include "base/RequestParamData.h"
#include "engine/core/Singleton.h"
#include "services/logs/BatchQueue.h"

namespace qm {

/// Named usage events. Each goes to the host's analytics at once, and to the event log as well
/// when the setting "enable_vatrace" was on as this object was created.
class Stat : public Singleton<Stat> {
public:
    Stat();

    void track(const std::string& event, const RequestParams& params = {});
    /// Records an event in the event log only, with the number of this run in place of parameters.
    void log(const std::string& event);
    /// Tells the host's analytics who the user is.
    void setUser(const std::string& name, const RequestParams& properties);
    void flush();

private:
    void record(const std::string& event, const char* detailName, Json detail);

    bool enabled_;
    std::string version_;
    std::string channel_;
    std::string deviceId_;
    int session_;
    BatchQueue batches_;
};

}  // namespace qm
