/*
 * Carries out the targets that lead out of the app and answers whether this user may follow those
 * inside it. openOutsideTarget reports by its result whether it acted, so that callers can tell an
 * outside target from one they must handle or ignore.
 */
#include "navigation/home/OutsideTargets.h"

#include "data/Client.h"
#include "data/player/Player.h"
#include "platform/PlatformUtils.h"
#include "platform/Settings.h"
#include "platform/System.h"
#include "services/OpenUtils.h"
#include "services/WebSceneUtils.h"

namespace qm {

bool openOutsideTarget(const std::string& target, const Json& data) {
    if (target == "open_url") {
        WebSceneUtils::openUrl("", data["url"].asString());
    } else if (target == "open_mini") {
        OpenUtils::openMiniProgram(data["username"].asString(), data["path"].asString());
    } else if (target == "subscribe" && Client::currentUserId() > 0) {
        // When nobody is signed in, "subscribe" falls through to false, just like an unknown
        // target.
        subscribeToGroup(data["tag"].asString("add_group"), data["group_name"].asString());
    } else {
        return false;
    }
    return true;
}

bool mayJumpInside() {
    // The origin "vanto" is exempt from the binding; for others the setting decides.
    const bool mustBindPhone =
        Settings::getInstance()->isTrue("phbind_noescape_navi") && Player::me()->getProfile()["from_id"] != "vanto";
    return Client::currentUserId() > 0 && !mustBindPhone;
}

void subscribeToGroup(const std::string& name, const std::string& groupName) {
    OpenUtils::getInstance()->subscribe(name, {{"uid", Player::me()->getProfile()["id"].asInt()},
                                               {"type", Client::currentUserType()},
                                               {"group_name", groupName}});
}

void openAppStore(bool forReview, const std::string& from, const void* owner) {
    // Sent first, because opening the store takes the user out of the app.
    Player::me()->act({{"type", "review_click"}, {"device_id", PlatformUtils::getDeviceId()}, {"from", from}}, {},
                      owner);
    forReview ? System::openAppstoreReview() : System::openAppstore();
}

}  // namespace qm
