#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Singleton.h"

namespace qm {

class Mixer;

// Sound effects and one piece of music. Files are found through the search paths. Without a sound
// device, or for a file that cannot be played, it is silent and otherwise behaves the same.
class Audio : public Singleton<Audio> {
public:
    enum class MusicState { Stopped, Playing, Paused };

    // Told of every effect and piece of music that is asked to play, as it was named, and whether the
    // file exists.
    std::function<void(const std::string& file, bool found)> onPlay;

    Audio();
    ~Audio();

    // Decodes an effect ahead of its first use.
    void preloadEffect(const std::string& file);
    // The same for a worker thread: the function takes a full path, may be called on any thread, and
    // stays safe to call after this service is gone.
    std::function<void(const std::string& fullPath)> effectPreloader() const;

    void playEffect(const std::string& file);
    void stopAllEffects();
    // Hold the effects that are playing where they are, and let them go on; the music is not touched.
    void pauseAllEffects();
    void resumeAllEffects();

    // Replaces the music that was playing.
    void playMusic(const std::string& file, bool loop);
    void pauseMusic();
    void resumeMusic();
    void stopMusic();
    MusicState getMusicState() const { return musicState_; }

    // 0 to 1, over effects and music.
    void setVolume(float volume);
    float getVolume() const { return volume_; }

private:
    std::string locate(const std::string& file) const;

    std::shared_ptr<Mixer> mixer_;
    MusicState musicState_ = MusicState::Stopped;
    float volume_ = 1;
};

}  // namespace qm
