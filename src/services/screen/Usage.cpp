#include "services/screen/Usage.h"

#include "data/Client.h"
#include "data/player/Player.h"
#include "services/logs/Stat.h"
#include "services/logs/TraceLog.h"
#include "services/logs/UmengUtils.h"

namespace qm {

void trackEvent(const std::string& event, const RequestParams& params) {
    Stat::getInstance()->track(event, params);
}

void identifyUser() {
    const Json& profile = Player::me()->getProfile();
    const auto text = [&](const char* key) { return std::to_string(profile[key].asInt()); };
    Stat::getInstance()->setUser(text("id"), {{"ugrade_id", text("grade_id")}, {"ulevel", text("level")}});
}

void logPageView(const std::string& path) {
    UmengUtils::getInstance()->log(path);
}

void traceStep(const std::string& step) {
    TraceLog::getInstance()->log(step);
}

void trackIn(VSceneBase* screen, const std::string& event, const RequestParams& params) {
    if (screen->isReturning()) return;
    screen->setInstanceData("comein_time", Client::localTime());
    trackEvent(event, params);
}

int secondsSinceIn(const VSceneBase* screen) {
    const auto now = Client::localTime();
    return static_cast<int>(now - screen->instanceData["comein_time"].asInt64(now));
}

void trackOut(const VSceneBase* screen, const std::string& event, const RequestParams& params) {
    if (screen->isLeaving()) trackEvent(event, params);
}

}  // namespace qm
