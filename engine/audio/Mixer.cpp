/*
 * Opens the sound device at most once, keeps decoded effects by path, and plays them and one piece
 * of music through SDL_mixer. `mutex_` covers the device and the table of effects for short
 * moments, while `decoding_` covers the slow reading of files. Code that needs both takes
 * `decoding_` first, or the two together, which keeps one order between threads.
 */
#include "engine/audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <utility>

namespace qm {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kBufferSamples = 1024;
constexpr int kVoices = 16;

// ALSA, SDL's last resort, floods the terminal when it finds no card.
bool wouldUseAlsaWithoutCard() {
    std::error_code ignored;
    return std::string_view(SDL_GetCurrentAudioDriver()) == "alsa" && !std::filesystem::exists("/dev/snd", ignored);
}

}  // namespace

bool Mixer::ensureOpen() {
    const std::scoped_lock lock(mutex_);
    if (device_ != Device::Untried) return device_ == Device::Open;
    // Set before the attempts, so that each early return leaves None and later calls give up at
    // once.
    device_ = Device::None;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (wouldUseAlsaWithoutCard() || Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
        // Balances the successful init above, since SDL counts the inits of a subsystem.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = Device::Open;
    Mix_AllocateChannels(kVoices);
    // A volume set before the device was open has only been stored; it takes effect here.
    applyVolume();
    return true;
}

void Mixer::close() {
    // Taking `decoding_` as well waits for a load in progress, so no chunk is decoded or stored
    // while the device goes away.
    const std::scoped_lock lock(decoding_, mutex_);
    if (device_ == Device::Open) {
        stopMusic();
        for (const auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
        effects_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Set from Untried too, so that a mixer closed before its first use never opens the device.
    device_ = Device::None;
}

Mix_Chunk* Mixer::effect(const std::string& path) {
    {
        const std::scoped_lock lock(mutex_);
        // A null entry counts as known, so a file that failed to decode is not read again.
        if (const auto known = effects_.find(path); known != effects_.end()) return known->second;
    }
    const std::scoped_lock decoding(decoding_);
    if (!ensureOpen()) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());

    const std::scoped_lock lock(mutex_);
    const auto [entry, isNew] = effects_.try_emplace(path, chunk);
    // Two threads may both miss the same path above. The second then waits, decodes it again and
    // frees its own copy here, because the first may already be playing.
    if (!isNew) Mix_FreeChunk(chunk);
    return entry->second;
}

void Mixer::playEffect(const std::string& path) {
    // Channel -1 takes any free voice and 0 means no repeats; with all 16 voices busy the effect
    // is not heard.
    if (Mix_Chunk* chunk = effect(path)) Mix_PlayChannel(-1, chunk, 0);
}

void Mixer::stopEffects() {
    const std::scoped_lock lock(mutex_);
    if (device_ == Device::Open) Mix_HaltChannel(-1);
}

void Mixer::setEffectsPaused(bool paused) {
    const std::scoped_lock lock(mutex_);
    if (device_ != Device::Open) return;
    paused ? Mix_Pause(-1) : Mix_Resume(-1);
}

void Mixer::playMusic(const std::string& path, bool loop) {
    // Leaves `music_` null, so that a failed opening or load below plays nothing.
    stopMusic();
    const std::scoped_lock decoding(decoding_);
    if (ensureOpen()) music_ = Mix_LoadMUS(path.c_str());
    if (music_) Mix_PlayMusic(music_, loop ? -1 : 1);
}

void Mixer::setMusicPaused(bool paused) {
    if (music_) paused ? Mix_PauseMusic() : Mix_ResumeMusic();
}

void Mixer::stopMusic() {
    if (music_) Mix_FreeMusic(std::exchange(music_, nullptr));
}

void Mixer::setVolume(float volume) {
    const std::scoped_lock lock(mutex_);
    volume_ = volume;
    if (device_ == Device::Open) applyVolume();
}

void Mixer::applyVolume() const {
    // The fraction is dropped: with a maximum of 128, 0.5 gives 64 and 0.999 gives 127.
    const int level = static_cast<int>(volume_ * MIX_MAX_VOLUME);
    Mix_Volume(-1, level);
    Mix_VolumeMusic(level);
}

}  // namespace qm
