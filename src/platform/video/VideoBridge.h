#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include "engine/core/Singleton.h"
#include "platform/video/VideoProtocol.h"

namespace qm {

class VVideoView;

/// The line between the video views and the host's players: actions go out, events come back.
class VideoBridge : public Singleton<VideoBridge> {
public:
    /// The host's answer; -1 when it has no players. The view is told when the action failed.
    static int callAction(int viewId, VideoAction action, std::array<int, 4> numbers = {},
                          const std::string& text = {});

    void add(int viewId, VVideoView* view) { views_[viewId] = view; }
    /// Does nothing when the id has since gone to another view.
    void remove(int viewId, const VVideoView* view);
    void deliver(int viewId, VideoEvent event) const;

private:
    std::unordered_map<int, VVideoView*> views_;
};

}  // namespace qm
