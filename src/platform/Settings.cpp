#include "platform/Settings.h"

#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"
#include "platform/System.h"

namespace qm {
namespace {

constexpr const char* kFileName = "settings.json";

std::string storedPath() {
    return FileUtils::getInstance()->writablePath() + kFileName;
}

void shareWithHost(const Json& sharedSettings) {
    for (const auto& [name, value] : sharedSettings.members()) {
        if (value.isString()) {
            System::setSharedSetting(name.asString(), value.asString());
        } else {
            System::setSharedSetting(name.asString(), value.asInt());
        }
    }
}

}  // namespace

Settings::Settings() {
    load();
}

const Json& Settings::get(const std::string& key) {
    const Json& value = currentData()[key];
    return value.isNull() ? defaultData()[key] : value;
}

bool Settings::isTrue(const std::string& key, bool useDefaults) {
    if (const Json* value = currentData().find(key)) {
        return value->isTrue();
    }
    return useDefaults && defaultData()[key].isTrue();
}

bool Settings::has(const std::string& key, bool useDefaults) {
    return currentData().has(key) || (useDefaults && defaultData().has(key));
}

void Settings::reset(const Json& document) {
    current_ = document;
    shareWithHost(currentData()["shared_settings"]);
    // Should this fail, the settings are in force all the same until the app ends.
    files::writeAtomically(storedPath(), current_.dump());
}

std::string Settings::getVersionCode() const {
    const Json& code = current_["version_code"];
    return code.isNumber() ? std::to_string(code.asInt64()) : code.asString();
}

std::string Settings::getAppVersion() const {
    return current_["app_version"].asString();
}

void Settings::load() {
    if (const auto stored = files::read(storedPath())) {
        current_ = Json::parse(*stored);
        return;
    }
    loadDefault();
    reset(defaults_);
}

void Settings::loadDefault() {
    defaults_ = Json::parse(FileUtils::getInstance()->read(kFileName).value_or(""));
}

const Json& Settings::currentData() const {
    return current_["data"];
}

const Json& Settings::defaultData() {
    if (defaults_.isNull()) {
        loadDefault();
    }
    return defaults_["data"];
}

}  // namespace qm
