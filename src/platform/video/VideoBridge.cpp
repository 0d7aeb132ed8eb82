/*
 * Sends actions to the host and hands events to the view registered under the player's id; an id
 * without a view is passed over.
 */
#include "platform/video/VideoBridge.h"

#include "platform/host/HostMethods.h"
#include "platform/video/VVideoView.h"

namespace qm {

int VideoBridge::callAction(int viewId, VideoAction action, std::array<int, 4> numbers, const std::string& text) {
    const auto [a, b, c, d] = numbers;
    const int result =
        callHost(host::video::kCallAction, {viewId, static_cast<int>(action), a, b, c, d, text}, -1).asInt();
    // The view hears of the failure before the caller gets the result, so its listener runs inside
    // the very call that failed.
    if (const auto* bridge = existingInstance(); bridge && result == static_cast<int>(VideoEvent::ActionFailed)) {
        bridge->deliver(viewId, VideoEvent::ActionFailed);
    }
    return result;
}

void VideoBridge::remove(int viewId, const VVideoView* view) {
    if (const auto found = views_.find(viewId); found != views_.end() && found->second == view) {
        views_.erase(found);
    }
}

void VideoBridge::deliver(int viewId, VideoEvent event) const {
    if (const auto found = views_.find(viewId); found != views_.end()) {
        found->second->onPlayEvent(event);
    }
}

}  // namespace qm
