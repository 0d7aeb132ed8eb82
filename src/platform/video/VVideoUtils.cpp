/*
 * Preloads a video by creating a hidden view for its URL, then preparing that view under the id
 * which the creation returned.
 */
#include "platform/video/VVideoUtils.h"

#include "platform/video/VideoBridge.h"

namespace qm {

void VVideoUtils::preloadVideo(const std::string& url) {
    const int viewId = VideoBridge::callAction(0, VideoAction::CreateHidden, {}, url);
    VideoBridge::callAction(viewId, VideoAction::Prepare);
}

}  // namespace qm
