/*
 * Keeps the page-view log and passes feedback and update requests to the host. Each view is linked
 * to the one before it and queued for upload. An update check stores its callback until the host's
 * answer arrives through checkUpdateCallback.
 */
#include "services/logs/UmengUtils.h"

#include <utility>

#include "base/Deployment.h"
#include "engine/core/Clock.h"
#include "platform/PlatformUtils.h"
#include "platform/Settings.h"
#include "platform/host/HostMethods.h"

namespace qm {
namespace {

// While uploads are switched off, views keep gathering in memory, so the first batch sent
// afterwards can hold more than this number.
constexpr int kBatchSize = 10;

// A setting that is present wins even if its text is empty; the deployment's value serves only
// when the setting is absent.
std::string trackId() {
    auto* settings = Settings::getInstance();
    return settings->has("vanto_track_id") ? settings->get("vanto_track_id").asString()
                                           : Deployment::current().pageTrackId;
}

}  // namespace

UmengUtils::UmengUtils()
    : deviceId_(PlatformUtils::getDeviceId()),
      stateUserAgent_(callHost(host::analytics::kGetStateUserAgent, {}, "uknow").asString()),
      batches_({.batchSize = kBatchSize,
                .mayUpload = [] { return Settings::getInstance()->isTrue("enable_log_trace"); },
                .describeUpload = std::bind_front(&UmengUtils::describeUpload, this)}) {}

void UmengUtils::log(const std::string& page) {
    // The exchange returns the old page and stores the new one in one step. The first view has an
    // empty referer; after views of A and B, the second record has uri B and referer A.
    batches_.add({{"uri", page}, {"referer", std::exchange(previousPage_, page)}, {"timestamp", Clock::seconds()}});
}

void UmengUtils::flush() {
    batches_.flush();
}

void UmengUtils::showFeedback() {
    callHost(host::analytics::kShowFeedback);
}

void UmengUtils::doUpdate() {
    callHost(host::analytics::kDoUpdate);
}

void UmengUtils::checkUpdate(UpdateCallback callback) {
    // A second check before the answer replaces the first callback, which is then never called.
    updateCallback_ = std::move(callback);
    callHost(host::analytics::kCheckUpdate);
}

void UmengUtils::checkUpdateCallback(bool available, const std::string& first, const std::string& second) {
    // The callback is taken out before it runs, so it is called at most once and may itself start
    // another check.
    if (const auto callback = std::exchange(updateCallback_, nullptr)) {
        callback(available, second, first);
    }
}

BatchQueue::Upload UmengUtils::describeUpload(const std::string& records) const {
    return {Deployment::current().siteOrigin + "/filter/log.php",
            {{"track_id", trackId()},
             {"uuid", deviceId_},
             {"user_agent", PlatformUtils::getFullUserAgent()},
             {"data", records}}};
}

}  // namespace qm
