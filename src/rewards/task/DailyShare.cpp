#include "rewards/task/DailyShare.h"

#include "base/Deployment.h"
#include "data/player/Player.h"
#include "platform/PlatformUtils.h"
#include "services/OpenUtils.h"

namespace qm {

void shareCheckIn(const Json& day) {
    const Json& profile = Player::me()->getProfile();
    OpenUtils::getInstance()->share("task", {{"uid", profile["id"].asInt()},
                                             {"nickname", profile["nickname"].asString()},
                                             {"days", profile["days"].asInt()},
                                             {"questions", day["times"].asInt()},
                                             {"date", day["date"].asString()},
                                             {"track_id", Deployment::current().shareTrackId},
                                             {"channel", PlatformUtils::getChannel()},
                                             {"style", Player::me()->getProcessString(kShareThemeKey)}});
}

}  // namespace qm
