/*
 * Handles the daily share through Player's "ntask" data. share() hands that data to shareCheckIn,
 * and the caller later passes the result to settle(), which turns away failures and chance retries
 * before anything is recorded.
 */
#include "exercise/stage/CheckInShare.h"

#include "engine/core/Random.h"
#include "rewards/task/DailyShare.h"
#include "services/screen/ScreenKit.h"

namespace qm::check_in {
namespace {

const Json& dailyTask() {
    return Player::me()->getData("ntask");
}

// The service may ask for a share to be repeated, by chance and at most once on a screen.
bool asksForRetry(VSceneBase* screen) {
    if (screen->instanceData.has("retryed") || !dailyTask().has("retry_percent")) return false;
    // A draw above the percentage lets the share through: at 30, a draw of 31 passes and 30 asks
    // again.
    if (Random::integer(0, 100) > dailyTask()["retry_percent"].asInt()) return false;
    screen->setInstanceData("retryed", 1);
    return true;
}

void record(VSceneBase* screen) {
    Player::me()->addLog("share_ntask", Json{{"time", Client::serverTime()}});
    Player::me()->syncToServer("share_task", {}, screen);
    if (dailyTask().has("success_notice")) toastSuccess(dailyTask()["success_notice"].asString());
}

}  // namespace

bool isOpen() {
    return !dailyTask()["today_shared"].isTrue();
}

int gems() {
    return dailyTask()["gems"].asInt();
}

void share() {
    shareCheckIn(dailyTask());
}

bool settle(VSceneBase* screen, const Json& result) {
    if (result["errCode"].asInt() != 0) {
        if (!result["extra"].view().empty()) toastError(result["extra"].asString());
        return false;
    }
    if (asksForRetry(screen)) {
        toastError(dailyTask()["retry_notice"].asString());
        return false;
    }
    // When today's share is already marked, this still counts as success but adds no second log
    // entry or sync.
    if (isOpen()) record(screen);
    return true;
}

}  // namespace qm::check_in
