#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Singleton.h"

namespace qm {

/// Facts about the device and the installed app. It has no state, so every operation is static:
/// each asks the host afresh, on the main thread, and gives "" or 0 when the host cannot say.
class PlatformUtils : public Singleton<PlatformUtils> {
public:
    static constexpr const char* kWifi = "Wifi";
    static constexpr const char* kNoNetwork = "NONE";

    /// The device's wall clock in milliseconds since 1970; not the server clock.
    static std::int64_t current();

    /// Shows the host's own short toast.
    static void toast(const std::string& text);
    /// Has no effect on this platform.
    static void alert(const std::string& /*title*/, const std::string& /*text*/) {}

    /// kWifi, kNoNetwork, or any other text for a mobile network.
    static std::string getNetWorkStates();
    static bool isOnWifi() { return getNetWorkStates() == kWifi; }
    static bool isOffline() { return getNetWorkStates() == kNoNetwork; }

    static std::string getVersion();
    static std::string getChannel();
    static std::string getPackageName();
    static std::string getDeviceId();
    static std::string getOs();
    static std::string getModel() { return getPlatformModel(); }
    static std::string getPlatformModel();
    static std::string getPlatformVersion();
    static std::string getPlatfromName() { return "android"; }
    static std::string getPlatformDebugInfo() { return {}; }
    static std::string getResolution();
    static std::string getUserAgent();
    /// The user agent that every request sends.
    static std::string getFullUserAgent();

    /// Free space, in bytes.
    static std::int64_t getAvailableInternalMemorySize();
    static std::int64_t getAvailableExternalMemorySize();
    static std::int64_t getSdcardMemorySize(const std::string& path);
    /// Both end in "/" and fall back to the writable directory.
    static std::string getExternalFilesDir();
    static std::string getExternalCacheDir();
    static std::string getSdcardPath();

    /// The account of a partner learning device; empty on any other device.
    static std::string dezoGetUID();
    static std::string dezoGetName();
    static std::string dezoGetAvatarUri();

    static std::string getWebCookie(const std::string& url);
    static void setWebUserAgent(const std::string& userAgent);

    /// Extras of the intent that launched the app.
    static std::string getStringExtra(const std::string& key);
    static int getIntExtra(const std::string& key);
};

}  // namespace qm
