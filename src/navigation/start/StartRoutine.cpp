#include "navigation/start/StartRoutine.h"

#include "base/Deployment.h"
#include "engine/io/UserDefaults.h"
#include "net/VDataRequest.h"
#include "platform/PlatformUtils.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

void replacePendingMessage(const std::string& name, const Json* payload) {
    if (!payload) return;
    VMessage::getInstance()->addListenerOnce(name, [](const Json&) { return true; });
    VMessage::getInstance()->dispatch(name, *payload);
}

void applyNotices(const Json& data) {
    replacePendingMessage("remind", data.find("remind_v2"));
    replacePendingMessage("notice", data.find("notice"));
}

void applyConfig(const Json& data) {
    if (data["settings"].isObject()) Settings::getInstance()->reset(data["settings"]);
    applyNotices(data);
    replacePendingMessage("app_package", data.find("app_package"));
}

void fetchConfig(void (*apply)(const Json& data)) {
    const auto* settings = Settings::getInstance();
    const int userId = Client::currentUserId();
    if (userId > 0) Player::me()->setSession("loaded_notice", 1);

    const std::string url = format("%s/get_config.php?svc=%s&user_id=%d", Deployment::current().BASEURL,
                                   settings->getVersionCode(), userId);
    const RequestParams params{{"app_version", PlatformUtils::getVersion()},
                               {"device_id", PlatformUtils::getDeviceId()},
                               {"svc_app_version", settings->getAppVersion()},
                               {"load_notice", userId != 0 ? 1 : 0}};
    VDataRequest::getInstance()->get(
        url, params,
        [apply](const VDataRequestTask* task) {
            const Json reply = Json::parse(task->body);
            if (task->ok && reply["errcode"].asInt() == 0) apply(reply["data"]);
        },
        nullptr);
}

}  // namespace

void requestRemoteConfig() {
    fetchConfig(applyConfig);
}

void requestNotices() {
    fetchConfig(applyNotices);
}

void doWhenAppStart(const std::string& tag) {
    UserDefaults::getInstance()->setInt("_last_start_sync_time_", Client::localTime());
    requestRemoteConfig();
    if (Client::hasPlayer()) Player::me()->syncToServer(tag, {}, nullptr, true);
}

}  // namespace qm
