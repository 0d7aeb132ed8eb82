/*
 * Queues the steps of a funnel as small records of name and time, and uploads them in batches.
 * What is common to a batch, such as user, device and network, is sent once beside the records.
 */
#include "services/logs/TraceLog.h"

#include "base/Deployment.h"
#include "base/Text.h"
#include "data/Client.h"
#include "platform/Settings.h"
#include "services/logs/LogConventions.h"

namespace qm {
namespace {

constexpr int kBatchSize = 15;

}  // namespace

TraceLog::TraceLog()
    : enabled_(Settings::getInstance()->isTrue("enable_trace_admall")),
      client_(getClient()),
      deviceId_(PlatformUtils::getDeviceId()),
      batches_({.batchSize = kBatchSize, .describeUpload = std::bind_front(&TraceLog::describeUpload, this)}) {}

void TraceLog::log(const std::string& step) {
    if (enabled_) {
        // The switch is checked only here: when it is off the queue stays empty, and a flush finds
        // nothing to send.
        batches_.add({{"p", step}, {"t", logTime()}});
    }
}

void TraceLog::flush() {
    batches_.flush();
}

std::string TraceLog::getClient() {
    return format("app(%s)vs(%s)os(%s)br(%s)ch(%s)", kLogAppName, PlatformUtils::getVersion(), PlatformUtils::getOs(),
                  PlatformUtils::getModel(), PlatformUtils::getChannel());
}

// Runs again for each attempt, so a batch sent a second time has the same records but the user,
// network and time of that attempt.
BatchQueue::Upload TraceLog::describeUpload(const std::string& records) const {
    return {Deployment::current().BASEURL + "/trace.php",
            {{"app", kLogAppName},
             {"uid", Client::currentUserId()},
             {"device_id", deviceId_},
             {"client", format("%snet(%s)", client_, PlatformUtils::getNetWorkStates())},
             {"t", logTime()},
             {"logs", records}}};
}

}  // namespace qm
