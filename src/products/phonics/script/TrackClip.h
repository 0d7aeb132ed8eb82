#pragma once

#include <string>

#include "base/Json.h"

namespace qm {

// A stretch of one of a category's sound files.
struct TrackClip {
    // `track` is {"mp3name", "track_austart", "track_auend"}; `channels` maps file names to channels.
    static TrackClip of(const Json& track, const Json& channels);

    // Silent when the file is not in the download cache. A negative id takes a fresh one.
    void play(int trackId = -1) const;

    std::string path;
    double start = 0;
    double end = 0;
    int channel = 1;
};

}  // namespace qm
