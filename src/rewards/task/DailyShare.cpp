/*
 * Gathers the profile, the day's result, the channel and the stored look into one share request
 * tagged "task". It changes no check-in state itself; the daily task panel does that when the
 * share's result comes back.
 */
#include "rewards/task/DailyShare.h"

#include "base/Deployment.h"
#include "data/player/Player.h"
#include "platform/PlatformUtils.h"
#include "rewards/task/DailyTask.h"
#include "services/OpenUtils.h"

namespace qm {

void shareCheckIn(const Json& day) {
    const Json& profile = Player::me()->getProfile();
    // The streak counts the days checked in, and this share checks today in: it tells of the streak with today.
    const bool checkedIn = day["today_shared"].isTrue() || statusOf(day) == DailyTaskStatus::CheckedIn;
    // With 6 days in the profile, a share that checks today in sends 7, and a repeat after the
    // check-in sends 6, provided the profile has not yet moved on.
    OpenUtils::getInstance()->share("task", {{"uid", profile["id"].asInt()},
                                             {"nickname", profile["nickname"].asString()},
                                             {"days", profile["days"].asInt() + (checkedIn ? 0 : 1)},
                                             {"questions", day["times"].asInt()},
                                             {"date", day["date"].asString()},
                                             {"track_id", Deployment::current().shareTrackId},
                                             {"channel", PlatformUtils::getChannel()},
                                             {"style", Player::me()->getProcessString(kShareThemeKey)}});
}

}  // namespace qm
