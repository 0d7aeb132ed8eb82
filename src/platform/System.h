#pragma once

#include <string>

#include "base/RequestParamData.h"
#include "engine/core/Singleton.h"

namespace qm {

/// What the app asks of the device's system, and the request signature. It has no state, so every
/// operation is static. One that the host lacks does nothing and gives "", 0 or false.
class System : public Singleton<System> {
public:
    /// The "signstring" of a request: MD5 over the parameters, in their order, and the app key.
    static std::string sign(const RequestParams& params);
    /// `length` random characters of a-z and 0-9.
    static std::string noncestr(int length);

    /// Media volume, 0 to 100.
    static int getVolumn();
    static void setVolumn(int volume);
    /// Screen brightness, 0 to 255.
    static int getScreenBrightness();
    static void setScreenBrightness(int brightness);

    static void setUserAccount(int userId, int gradeSectionId);
    static void setSetting(const std::string& key, const std::string& value);
    static void setSharedSetting(const std::string& key, const std::string& value);
    static void setSharedSetting(const std::string& key, int value);
    static void reportNetError(const std::string& message, int kind, const std::string& hostName);

    /// Hands a downloaded package to the installer.
    static void openPackage(const std::string& path);
    static bool openAppstore();
    static bool openAppstoreReview() { return openAppstore(); }
    /// Has no effect on this platform, where pages open through WebSceneUtils.
    static void openUrl(const std::string& /*url*/) {}

    /// Where the launch came from, and the data it carried.
    static std::string getComeFrom();
    static std::string getComeData();
};

}  // namespace qm
