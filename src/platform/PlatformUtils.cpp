#include "platform/PlatformUtils.h"

#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "platform/host/HostMethods.h"

namespace qm {

std::int64_t PlatformUtils::current() {
    return Clock::milliseconds();
}

void PlatformUtils::toast(const std::string& text) {
    callHost(host::device::kToast, {text});
}

std::string PlatformUtils::getNetWorkStates() {
    return callHost(host::device::kGetNetWorkStates).asString();
}

std::string PlatformUtils::getVersion() {
    return callHost(host::device::kGetVersion).asString();
}

std::string PlatformUtils::getChannel() {
    return callHost(host::device::kGetChannel).asString();
}

std::string PlatformUtils::getPackageName() {
    return callHost(host::device::kGetPackageName).asString();
}

std::string PlatformUtils::getDeviceId() {
    return callHost(host::device::kGetDeviceId).asString();
}

std::string PlatformUtils::getOs() {
    return callHost(host::device::kGetOs).asString();
}

std::string PlatformUtils::getPlatformModel() {
    return callHost(host::device::kGetPlatformModel).asString();
}

std::string PlatformUtils::getPlatformVersion() {
    return callHost(host::device::kGetPlatformVersion).asString();
}

std::string PlatformUtils::getResolution() {
    return callHost(host::device::kGetResolution).asString();
}

std::string PlatformUtils::getUserAgent() {
    return callHost(host::device::kGetUserAgent, {0}).asString();
}

std::string PlatformUtils::getFullUserAgent() {
    return callHost(host::device::kGetFullUserAgent, {0}).asString();
}

std::int64_t PlatformUtils::getAvailableInternalMemorySize() {
    return callHost(host::device::kGetAvailableInternalMemorySize).asInt64();
}

std::int64_t PlatformUtils::getAvailableExternalMemorySize() {
    return callHost(host::device::kGetAvailableExternalMemorySize).asInt64();
}

std::int64_t PlatformUtils::getSdcardMemorySize(const std::string& path) {
    return callHost(host::device::kGetSdcardMemorySize, {path}).asInt64();
}

std::string PlatformUtils::getExternalFilesDir() {
    const std::string directory = callHost(host::device::kGetExternalFilesDir).asString();
    return directory.empty() ? FileUtils::getInstance()->writablePath() : directory + "/";
}

std::string PlatformUtils::getExternalCacheDir() {
    const std::string directory = callHost(host::device::kGetExternalCacheDir).asString();
    return directory.empty() ? getExternalFilesDir() + "external_cache/" : directory + "/";
}

std::string PlatformUtils::getSdcardPath() {
    return callHost(host::device::kGetSdcardPath).asString();
}

std::string PlatformUtils::dezoGetUID() {
    return callHost(host::device::kDezoGetUid).asString();
}

std::string PlatformUtils::dezoGetName() {
    return callHost(host::device::kDezoGetName).asString();
}

std::string PlatformUtils::dezoGetAvatarUri() {
    return callHost(host::device::kDezoGetAvatarUri).asString();
}

std::string PlatformUtils::getWebCookie(const std::string& url) {
    return callHost(host::webview::kGetWebCookie, {url}).asString();
}

void PlatformUtils::setWebUserAgent(const std::string& userAgent) {
    callHost(host::webview::kSetWebUserAgent, {userAgent});
}

std::string PlatformUtils::getStringExtra(const std::string& key) {
    return callHost(host::activity::kGetStringExtra, {key}).asString();
}

int PlatformUtils::getIntExtra(const std::string& key) {
    return callHost(host::activity::kGetIntExtra, {key}).asInt();
}

}  // namespace qm
