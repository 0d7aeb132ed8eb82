#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

struct Mix_Chunk;
struct _Mix_Music;

namespace qm {

// The sound device, opened when first needed, and the effects decoded for it. Without a device every
// call does nothing. `load` may be called on any thread, the rest on the main one.
class Mixer {
public:
    // Releases the device; later calls do nothing.
    void close();

    // False without a device. SDL wants this done on the main thread, before any worker loads.
    bool ensureOpen();

    void load(const std::string& path) { effect(path); }
    void playEffect(const std::string& path);
    void stopEffects();
    // Holds or releases the effects that are playing; effects started later play at once.
    void setEffectsPaused(bool paused);

    void playMusic(const std::string& path, bool loop);
    void setMusicPaused(bool paused);
    void stopMusic();

    void setVolume(float volume);

private:
    enum class Device { Untried, Open, None };

    void applyVolume() const;
    Mix_Chunk* effect(const std::string& path);

    std::recursive_mutex mutex_;
    std::mutex decoding_;  // held without `mutex_`, so that decoding never delays a sound
    Device device_ = Device::Untried;
    std::unordered_map<std::string, Mix_Chunk*> effects_;  // null for a file that cannot be played
    _Mix_Music* music_ = nullptr;
    float volume_ = 1;
};

}  // namespace qm
