/*
 * Reads a stretch of a sound file from lesson JSON, resolving its name to a local path, and plays
 * it as an audio track.
 */
#include "products/phonics/script/TrackClip.h"

#include "data/files/FileServer.h"
#include "platform/VAudioTrack.h"

namespace qm {

TrackClip TrackClip::of(const Json& track, const Json& channels) {
    const std::string file = track["mp3name"].asString();
    // The channels are keyed by the name in the JSON, not by the path; a file they lack gets
    // channel 1.
    return {.path = FileServer::getInstance()->getFileByName(file),
            .start = track["track_austart"].asDouble(),
            .end = track["track_auend"].asDouble(),
            .channel = channels.has(file) ? channels[file].asInt() : 1};
}

void TrackClip::play(int trackId) const {
    if (!path.empty()) VAudioTrack::getInstance()->playTrack(path, trackId, start, end, 0, channel);
}

}  // namespace qm
