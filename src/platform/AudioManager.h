#pragma once

#include <memory>
#include <string>

#include "engine/core/Singleton.h"

namespace qm {

/// Sound effects and background music, under the pupil's two switches. A switch changes only what
/// is played next.
class AudioManager : public Singleton<AudioManager> {
public:
    AudioManager();
    ~AudioManager();

    /// Loads the click at once and the other common effects on a thread of their own.
    void preloadAudio();
    /// Whether that thread has finished.
    bool getResourceLoadIndicator() const;
    /// Loads an effect that is not one of the common ones, at once.
    void addEffect(const std::string& file);

    /// A common effect is skipped until it has been loaded; any other plays at once.
    void playEffect(const std::string& file);
    void stopAllEffects();
    /// Whatever the switch, as stopAllEffects.
    void pauseAllEffects();
    void resumeAllEffects();

    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();

    bool isEffectOn() const;
    void setEffectStatus(bool on);
    bool isBackgroundMusicOn() const;
    void setBackgroundMusicStatus(bool on);

private:
    class EffectTable;
    std::shared_ptr<EffectTable> effects_;
};

}  // namespace qm
