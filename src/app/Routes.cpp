#include "routes/Routes.h"

#include "data/Client.h"
#include "data/player/Player.h"
#include "engine/io/UserDefaults.h"

namespace qm::routes {

// navigation

RefPtr<VScene> startScene() {
    return makeRef<VScene>();
}

void runStartRoutine(const std::string& tag) {
    UserDefaults::getInstance()->setInt("_last_start_sync_time_", Client::localTime());
    if (Client::hasPlayer()) Player::me()->syncToServer(tag);
}

}  // namespace qm::routes
