// The settings that the app asks for at every start.

#include "demo/service/Signatures.h"
#include "demo/service/Subjects.h"

namespace qm::demo {
namespace {

// The version follows from the settings, so any change reaches the app and nothing else does.
void sendChangedSettings(Call& call) {
    const Json& settings = call.content("settings");
    const std::string version = md5Hex(settings.dump()).substr(0, 8);
    const std::string appVersion = call.param("app_version");
    if (call.param("svc") == version && call.param("svc_app_version") == appVersion) return;
    call.data().at("settings") = {{"version_code", version}, {"app_version", appVersion}, {"data", settings}};
}

}  // namespace

void addConfig(Subjects& subjects) {
    subjects.onConfig(sendChangedSettings);
}

}  // namespace qm::demo
