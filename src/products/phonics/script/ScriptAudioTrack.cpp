/*
 * Plays a clip under an id of its own and polls its channel until the clip is over or replaced.
 */
#include "products/phonics/script/ScriptAudioTrack.h"

#include "engine/core/Singleton.h"
#include "platform/VAudioTrack.h"

namespace qm {
namespace {

struct TrackIds : Singleton<TrackIds> {
    int idPool = 10000;
};

}  // namespace

// Raised before use, so the first id is 10001.
ScriptAudioTrack::ScriptAudioTrack() : trackId_(++TrackIds::getInstance()->idPool) {}

bool ScriptAudioTrack::init(const Json& track, const Json& channels) {
    clip_ = TrackClip::of(track, channels);
    quiet_ = true;
    VAudioTrack::getInstance()->initChannel(clip_.channel);
    return true;
}

void ScriptAudioTrack::innerStart() {
    clip_.play(trackId_);
    const auto poll = [this] {
        if (isClipOver()) end();
    };
    schedule({.interval = 0.05f}, poll, "wait_track_complete");
}

bool ScriptAudioTrack::isClipOver() const {
    // A clip without a file ends at the first poll and does not hold up the script.
    if (clip_.path.empty()) return true;
    const auto* player = VAudioTrack::getInstance();
    if (player->getCurrentTrackId(clip_.channel) == trackId_) return player->isTrackEnd(trackId_);
    // Not current yet, but still the channel's target: the clip is waiting its turn and is not
    // over.
    return player->getTargetTrackId(clip_.channel) != trackId_;
}

}  // namespace qm
