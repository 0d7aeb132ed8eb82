/*
 * Turns file names into full paths for a shared mixer, and keeps the music's state and the volume
 * on this side. Requests to play go through `locate`, which tells `onPlay` before anything sounds.
 * The state follows what was asked for, so it reads Playing even when no sound can be made.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/Mixer.h"
#include "engine/io/FileUtils.h"

namespace qm {

Audio::Audio() : mixer_(std::make_shared<Mixer>()) {}

Audio::~Audio() {
    // Closed explicitly, because a function from `effectPreloader` may still share the mixer; its
    // later loads then find no device.
    mixer_->close();
}

void Audio::preloadEffect(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPath(file);
    if (!path.empty()) mixer_->load(path);
}

std::function<void(const std::string&)> Audio::effectPreloader() const {
    // Opened on the caller's thread, so that a worker's first load finds the device already tried.
    mixer_->ensureOpen();
    return [mixer = mixer_](const std::string& fullPath) { mixer->load(fullPath); };
}

std::string Audio::locate(const std::string& file) const {
    std::string path = FileUtils::getInstance()->fullPath(file);
    if (onPlay) onPlay(file, !path.empty());
    return path;
}

void Audio::playEffect(const std::string& file) {
    const std::string path = locate(file);
    if (!path.empty()) mixer_->playEffect(path);
}

void Audio::stopAllEffects() {
    mixer_->stopEffects();
}

void Audio::pauseAllEffects() {
    mixer_->setEffectsPaused(true);
}

void Audio::resumeAllEffects() {
    mixer_->setEffectsPaused(false);
}

void Audio::playMusic(const std::string& file, bool loop) {
    // A file that was not found goes on as an empty path, which still ends the previous music.
    mixer_->playMusic(locate(file), loop);
    musicState_ = MusicState::Playing;
}

void Audio::pauseMusic() {
    // Stopped music stays Stopped here, so a later `resumeMusic` cannot turn it into Playing.
    if (musicState_ != MusicState::Playing) return;
    mixer_->setMusicPaused(true);
    musicState_ = MusicState::Paused;
}

void Audio::resumeMusic() {
    if (musicState_ != MusicState::Paused) return;
    mixer_->setMusicPaused(false);
    musicState_ = MusicState::Playing;
}

void Audio::stopMusic() {
    mixer_->stopMusic();
    musicState_ = MusicState::Stopped;
}

void Audio::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    mixer_->setVolume(volume_);
}

}  // namespace qm
