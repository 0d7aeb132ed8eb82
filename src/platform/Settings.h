#pragma once

#include <string>

#include "base/Json.h"
#include "engine/core/Singleton.h"

namespace qm {

/// The settings that the service delivers, kept on the device, over the packaged defaults. They
/// belong to the device, not to a user. Main thread only.
class Settings : public Singleton<Settings> {
public:
    /// Loads the stored settings; on the first start, stores the packaged ones.
    Settings();

    /// The setting, or its packaged default when it is absent or null. Valid until the next reset.
    const Json& get(const std::string& key);
    /// Whether the setting is JSON true. The defaults count only when asked for and it is absent.
    bool isTrue(const std::string& key, bool useDefaults = false);
    /// Whether the setting is present, with whatever value.
    bool has(const std::string& key, bool useDefaults = false);

    /// Replaces the whole document {"version_code", "app_version", "data"}, stores it, and hands
    /// its "shared_settings" to the host.
    void reset(const Json& document);

    std::string getVersionCode() const;
    std::string getAppVersion() const;

private:
    void load();
    void loadDefault();
    const Json& currentData() const;
    const Json& defaultData();

    Json current_;
    Json defaults_;
};

}  // namespace qm
