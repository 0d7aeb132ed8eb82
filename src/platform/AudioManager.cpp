#include "platform/AudioManager.h"

#include <array>
#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/audio/Audio.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefaults.h"
#include "platform/host/Host.h"

namespace qm {
namespace {

constexpr const char* kEffectSwitch = "sound_effect_on";
constexpr const char* kMusicSwitch = "background_music_on";

constexpr const char* kClick = "click.mp3";
constexpr std::array kCommonEffects{kClick,
                                    "exp_bottle.mp3",
                                    "q_right_with_star.mp3",
                                    "q_right.mp3",
                                    "q_wrong.mp3",
                                    "dot_point1.mp3",
                                    "dot_point2.mp3",
                                    "dot_point3.mp3",
                                    "ep_throwcoin.mp3",
                                    "ep_success.mp3",
                                    "star_combo1.mp3",
                                    "star_combo2.mp3",
                                    "star_combo3.mp3",
                                    "ep_fail.mp3",
                                    "ep_count_down_begin.mp3",
                                    "exp_bottle_full.mp3",
                                    "marktime_effect.mp3",
                                    "h_done.mp3",
                                    "h_success.mp3",
                                    "rainbow.mp3"};

struct EffectFile {
    std::string name;
    std::string path;
};

}  // namespace

// Which effects are loaded. Shared with the loader thread.
class AudioManager::EffectTable {
public:
    enum class Status { Unknown, Waiting, Loaded };

    Status status(const std::string& file) const {
        const std::scoped_lock lock(mutex_);
        const auto found = statuses_.find(file);
        return found == statuses_.end() ? Status::Unknown : found->second;
    }

    void set(const std::string& file, Status status) {
        const std::scoped_lock lock(mutex_);
        statuses_[file] = status;
    }

    std::atomic<bool> loaderDone = false;
    std::atomic<bool> abandoned = false;
    std::atomic<int> runningLoaders = 0;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Status> statuses_;
};

AudioManager::AudioManager() : effects_(std::make_shared<EffectTable>()) {
    for (const char* file : kCommonEffects) {
        effects_->set(file, EffectTable::Status::Waiting);
    }
}

// Waits for one effect at most. A loader that ran on could be the host's last owner, and destroy it off its thread.
AudioManager::~AudioManager() {
    effects_->abandoned = true;
    while (const int running = effects_->runningLoaders) effects_->runningLoaders.wait(running);
}

void AudioManager::preloadAudio() {
    Audio::getInstance()->preloadEffect(kClick);
    effects_->set(kClick, EffectTable::Status::Loaded);

    // The search paths belong to the main thread, so the loader is given full paths.
    std::vector<EffectFile> waiting;
    for (const char* file : kCommonEffects) {
        if (effects_->status(file) == EffectTable::Status::Waiting) {
            waiting.push_back({file, FileUtils::getInstance()->fullPath(file)});
        }
    }

    effects_->loaderDone = false;
    ++effects_->runningLoaders;
    std::thread([effects = effects_, waiting = std::move(waiting), preload = Audio::getInstance()->effectPreloader(),
                 host = Host::current()]() mutable {
        if (host) host->attachThread("Resource Load");
        for (const auto& [name, path] : waiting) {
            if (effects->abandoned) break;
            preload(path);
            effects->set(name, EffectTable::Status::Loaded);
        }
        if (host) host->detachThread();
        host.reset();
        effects->loaderDone = true;
        --effects->runningLoaders;
        effects->runningLoaders.notify_all();
    }).detach();
}

bool AudioManager::getResourceLoadIndicator() const {
    return effects_->loaderDone;
}

void AudioManager::addEffect(const std::string& file) {
    if (effects_->status(file) == EffectTable::Status::Unknown) {
        Audio::getInstance()->preloadEffect(file);
        effects_->set(file, EffectTable::Status::Loaded);
    }
}

void AudioManager::playEffect(const std::string& file) {
    if (isEffectOn() && effects_->status(file) != EffectTable::Status::Waiting) {
        Audio::getInstance()->playEffect(file);
    }
}

void AudioManager::stopAllEffects() {
    Audio::getInstance()->stopAllEffects();
}

void AudioManager::pauseAllEffects() {
    Audio::getInstance()->pauseAllEffects();
}

void AudioManager::resumeAllEffects() {
    Audio::getInstance()->resumeAllEffects();
}

void AudioManager::playBackgroundMusic(const std::string& file, bool loop) {
    if (isBackgroundMusicOn()) {
        Audio::getInstance()->playMusic(file, loop);
    }
}

void AudioManager::pauseBackgroundMusic() {
    Audio::getInstance()->pauseMusic();
}

void AudioManager::resumeBackgroundMusic() {
    if (isBackgroundMusicOn()) {
        Audio::getInstance()->resumeMusic();
    }
}

void AudioManager::stopBackgroundMusic() {
    Audio::getInstance()->stopMusic();
}

bool AudioManager::isEffectOn() const {
    return UserDefaults::getInstance()->getBool(kEffectSwitch, true);
}

void AudioManager::setEffectStatus(bool on) {
    UserDefaults::getInstance()->setBool(kEffectSwitch, on);
}

bool AudioManager::isBackgroundMusicOn() const {
    return UserDefaults::getInstance()->getBool(kMusicSwitch, false);
}

void AudioManager::setBackgroundMusicStatus(bool on) {
    UserDefaults::getInstance()->setBool(kMusicSwitch, on);
}

}  // namespace qm
