#pragma once

#include <memory>
#include <string>

#include "hosts/desktop/media/Playback.h"
#include "platform/VAudioTrack.h"

namespace qm {

// Plays stretches of sound files, one at a time.
class ClipPlayer {
public:
    // Replaces the clip before. Times are in seconds.
    void play(const std::string& file, int trackId, double start, double end);
    void pause();
    void resume();
    void stop();

    AudioTrackState state() const;
    // -1 before the first clip.
    int trackId() const { return trackId_; }
    bool isAudible() const { return hasClip() && !paused_; }

    // Call it every frame.
    void update();

private:
    bool hasClip() const { return state_ == AudioTrackState::Preparing || state_ == AudioTrackState::Playing; }
    void setPaused(bool paused);

    std::unique_ptr<Playback> playback_;
    AudioTrackState state_ = AudioTrackState::Idle;
    int trackId_ = -1;
    bool paused_ = false;
};

}  // namespace qm
