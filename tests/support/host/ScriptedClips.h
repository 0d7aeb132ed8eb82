#pragma once

#include <string>
#include <vector>

#include "platform/VAudioTrack.h"
#include "platform/host/TableHost.h"
#include "tests/support/host/FrameTicker.h"

namespace qm::test {

/// A silent clip player that runs on the frames' time. A clip starts one frame after it is asked
/// for, and fails when its file does not exist.
class ScriptedClips {
public:
    struct Clip {
        std::string path;
        int id = -1;
        double start = 0;
        double end = 0;
        int mode = 0;
    };

    explicit ScriptedClips(TableHost& host);

    /// No clip lasts longer, whatever its end.
    double longestSeconds = 3;

    /// Every clip asked for, oldest first.
    const std::vector<Clip>& played() const { return played_; }
    AudioTrackState state() const { return state_; }
    bool isPlaying() const { return state_ == AudioTrackState::Playing; }
    /// Ends the clip in the next frame in which it plays.
    void finish() { secondsLeft_ = 0; }

private:
    void play(Clip clip);
    void tick(float seconds);

    std::vector<Clip> played_;
    AudioTrackState state_ = AudioTrackState::Idle;
    int currentId_ = -1;
    bool pending_ = false;
    bool paused_ = false;
    double secondsLeft_ = 0;
    FrameTicker ticker_{[this](float seconds) { tick(seconds); }};
};

}  // namespace qm::test
