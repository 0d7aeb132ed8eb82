#pragma once

#include <string>

#include "engine/core/Singleton.h"

namespace qm {

/// The state of the host's clip player. Only the two that end a clip bind every host.
enum class AudioTrackState { Idle = 0, Preparing = 1, Playing = 2, Paused = 3, Completed = 4, Stopped = 5, Failed = 8 };

/// The host's player of audio clips: stretches of a sound file. It never calls back: poll
/// `isTrackEnd` from a timer. The host has a single player, so channels make no difference.
class VAudioTrack : public Singleton<VAudioTrack> {
public:
    /// Plays from `start` to `end`, in seconds; an end that is not after the start means the end of
    /// the file. A negative `trackId` takes a fresh one. Gives the id used.
    int playTrack(const std::string& path, int trackId, double start, double end, int mode = 0, int channel = 0);
    void pause(int channel = 0);
    void resume(int channel = 0);
    void stop(int channel = 0);
    void initChannel(int /*channel*/) {}

    /// Whether that clip has ended and no other is about to start.
    bool isTrackEnd(int trackId) const;
    AudioTrackState getCurrentState(int channel = 0) const;
    /// The clip that the player holds, and the one last asked for; -1 without a player.
    int getCurrentTrackId(int channel = 0) const;
    int getTargetTrackId(int channel = 0) const;
    /// Whether a clip has been asked for and has not started yet.
    bool hasTaskTodo(int channel = 0) const;

private:
    int lastTrackId_ = 10000;
};

}  // namespace qm
