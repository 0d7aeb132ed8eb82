/*
 * Checks which sounds are played while effects are still being loaded on another thread, and how
 * the effect and music switches act. A gated host stops the loader thread as it attaches, so the
 * test can look at the half-loaded state for as long as it needs.
 */
#include <future>
#include <thread>

#include "engine/audio/Audio.h"
#include "platform/AudioManager.h"
#include "tests/platform/PlatformTest.h"

namespace qm::test {
namespace {

using AudioManagerTest = PlatformTest;
using testing::ElementsAre;

// Holds the loader thread back as it attaches.
class GatedHost : public TableHost {
public:
    void attachThread(const char* name) override {
        threadName = name;
        // Blocks the loader until the test sets the gate's value; without that the thread would
        // never go on.
        opened.wait();
    }
    void detachThread() override { detached = true; }

    std::promise<void> gate;
    std::future<void> opened = gate.get_future();
    std::string threadName;
    bool detached = false;
};

TEST_F(AudioManagerTest, CommonEffectsAreSkippedUntilTheLoaderThreadHasReachedThem) {
    const auto gated = std::make_shared<GatedHost>();
    Host::install(gated);
    auto* audio = AudioManager::getInstance();
    audio->preloadAudio();
    audio->addEffect("q_right.mp3");
    for (const char* file : {"click.mp3", "q_right.mp3", "unlisted.mp3"}) audio->playEffect(file);
    missingResources.erase("unlisted.mp3");
    // Only the effect queued for loading is skipped; the others play at once.
    EXPECT_THAT(soundsPlayed, ElementsAre("click.mp3", "unlisted.mp3"));
    EXPECT_FALSE(audio->getResourceLoadIndicator());

    gated->gate.set_value();
    while (!audio->getResourceLoadIndicator()) std::this_thread::yield();
    audio->playEffect("q_right.mp3");
    EXPECT_EQ(timesPlayed("q_right.mp3"), 1);
    EXPECT_EQ(gated->threadName, "Resource Load");
    EXPECT_TRUE(gated->detached);
}

TEST_F(AudioManagerTest, TheSwitchesGovernWhatIsPlayedNext) {
    auto* audio = AudioManager::getInstance();
    audio->setEffectStatus(false);
    audio->playEffect("unlisted.mp3");
    audio->playBackgroundMusic("bgm.mp3", true);
    EXPECT_TRUE(soundsPlayed.empty());

    audio->setBackgroundMusicStatus(true);
    audio->playBackgroundMusic("bgm.mp3", true);
    // Switching music off leaves the running track alone and only blocks later starts, so the
    // resume below has no effect and the state stays Paused.
    audio->setBackgroundMusicStatus(false);
    EXPECT_EQ(Audio::getInstance()->getMusicState(), Audio::MusicState::Playing);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    EXPECT_EQ(Audio::getInstance()->getMusicState(), Audio::MusicState::Paused);
}

}  // namespace
}  // namespace qm::test
