/*
 * Opens SDL's default output and hands its requests for samples to the function given at
 * construction. When no device opens, the constructor leaves early and that function is not
 * called. The destructor closes the device before it gives up the audio subsystem.
 */
#include "hosts/player/SoundDevice.h"

#include <filesystem>
#include <string_view>
#include <utility>

namespace qm {
namespace {

constexpr int kRate = 48000;
constexpr int kBufferFrames = 1024;

// ALSA, SDL's last resort, floods the terminal when it finds no card.
bool wouldUseAlsaWithoutCard() {
    std::error_code ignored;
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && std::string_view(driver) == "alsa" && !std::filesystem::exists("/dev/snd", ignored);
}

}  // namespace

SoundDevice::SoundDevice(Fill fill) : fill_(std::move(fill)) {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem_ || wouldUseAlsaWithoutCard()) return;
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &SoundDevice::callback;
    wanted.userdata = this;
    SDL_AudioSpec given{};
    // Only the rate and the channel count may differ from those asked for; SDL converts everything
    // else, so the callback can count on float samples.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &given,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) return;
    channels_ = given.channels;
    rate_ = given.freq;
    // SDL opens a device paused, so no request comes before the channels and rate are stored.
    SDL_PauseAudioDevice(device_, 0);
}

SoundDevice::~SoundDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::callback(void* self, Uint8* stream, int bytes) {
    auto& device = *static_cast<SoundDevice*>(self);
    // In stereo, 8192 bytes / 4 / 2 = 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / device.channels_;
    device.fill_(reinterpret_cast<float*>(stream), frames, device.channels_, device.rate_);
}

}  // namespace qm
