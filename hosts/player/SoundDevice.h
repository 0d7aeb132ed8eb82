#pragma once

#include <SDL.h>

#include <atomic>
#include <functional>

namespace qm {

// A sound device of the player's own, beside the one that the app's effects and music are mixed into. It asks
// for interleaved float samples on SDL's sound thread. Without a device it is closed, and nothing asks.
class SoundDevice {
public:
    // Called with the samples to fill, their number of frames, and the device's channels and rate.
    using Fill = std::function<void(float* samples, int frames, int channels, int rate)>;

    explicit SoundDevice(Fill fill);
    SoundDevice(const SoundDevice&) = delete;
    // Returns when the sound thread no longer calls.
    ~SoundDevice();

    bool isOpen() const { return device_ != 0; }
    int channels() const { return channels_; }
    int rate() const { return rate_; }

private:
    static void callback(void* self, Uint8* stream, int bytes);

    Fill fill_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    // Known once the device is open, when its thread already runs.
    std::atomic<int> channels_ = 2;
    std::atomic<int> rate_ = 48000;
};

}  // namespace qm
