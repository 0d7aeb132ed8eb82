/*
 * Sends usage events to the host's analytics and, if enabled, queues them for the event log. Both
 * ways share one conversion of the parameters to JSON. Each queued record carries the user, device
 * and app data, so it can be read without the others in its batch.
 */
#include "services/logs/Stat.h"

#include <cstdlib>

#include "base/Deployment.h"
#include "base/Text.h"
#include "data/Client.h"
#include "engine/io/UserDefaults.h"
#include "platform/Settings.h"
#include "platform/host/HostMethods.h"
#include "services/logs/LogConventions.h"

namespace qm {
namespace {

constexpr int kBatchSize = 15;

// The declared type decides how the text appears in JSON: "12" stays a string as Text and becomes
// a number otherwise. Types other than Text and Int are read as 64-bit decimals.
Json toJson(const RequestParamData& param) {
    switch (param.type) {
        case RequestParamData::Type::Text: return param.value;
        case RequestParamData::Type::Int: return toInt(param.value);
        default: return std::strtoll(param.value.c_str(), nullptr, 10);
    }
}

Json toJson(const RequestParams& params) {
    Json object = Json::object();
    for (const auto& param : params) {
        object.SetMember(param.name, toJson(param));
    }
    return object;
}

int takeSessionNumber() {
    auto* defaults = UserDefaults::getInstance();
    const int session = defaults->getInt("session_id", 1);
    // The first run gets 1 and stores 2 for the next. The sum is made in 64 bits, so it cannot
    // overflow an int.
    defaults->setInt("session_id", session + 1LL);
    return session;
}

BatchQueue::Rules uploadRules() {
    const std::string url =
        Settings::getInstance()->get("vatrace_url").asString(Deployment::current().logEndpoint + "/vatrace.php");
    return {.batchSize = kBatchSize,
            .describeUpload =
                [url](const std::string& records) {
                    // This is the time of the upload attempt; each record has its own time from
                    // when it was added.
                    return BatchQueue::Upload{url, {{"app", kLogAppName}, {"time", logTime()}, {"logs", records}}};
                },
            .startsAtOnce = true};
}

}  // namespace

// The switch, the address and the device data are read once here, so later changes of the settings
// have no effect on this object. A session number is used up even when the log is off.
Stat::Stat()
    : enabled_(Settings::getInstance()->isTrue("enable_vatrace")),
      version_(PlatformUtils::getVersion()),
      channel_(PlatformUtils::getChannel()),
      deviceId_(PlatformUtils::getDeviceId()),
      session_(takeSessionNumber()),
      batches_(uploadRules()) {}

void Stat::track(const std::string& event, const RequestParams& params) {
    Json attributes = toJson(params);
    // The text for the host must be made before the attributes are moved into the record.
    callHost(host::stat::kTrack, {event, attributes.dump()});
    record(event, "attr", std::move(attributes));
}

void Stat::log(const std::string& event) {
    record(event, "session", session_);
}

void Stat::setUser(const std::string& name, const RequestParams& properties) {
    callHost(host::stat::kSetUser, {name, toJson(properties).dump()});
}

void Stat::flush() {
    batches_.flush();
}

void Stat::record(const std::string& event, const char* detailName, Json detail) {
    if (!enabled_) {
        return;
    }
    // The user is read for each record, since it can change during a run, unlike the members
    // filled in the constructor.
    batches_.add({{"event", event},
                  {"time", logTime()},
                  {"uid", Client::currentUserId()},
                  {"device_id", deviceId_},
                  {"version", version_},
                  {"channel", channel_},
                  {detailName, std::move(detail)}});
}

}  // namespace qm
