#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/io/Files.h"
#include "hosts/desktop/media/Playback.h"
#include "tests/hosts/player/Hearing.h"
#include "tests/support/TemporaryDirectory.h"

namespace qm::test {
namespace {

constexpr int kRate = 48000;
constexpr double kTone = 440;
constexpr double kLoudness = 0.5;
// A sine's steepest step, with room for the encoder: no piece is skipped or repeated with a jump.
constexpr double kSteepest = 1.5 * 2 * std::numbers::pi * kTone / kRate * kLoudness;

// SDL's "disk" device writes what the player sends it to a file, by the real clock.
class PlaybackSoundTest : public ::testing::Test {
protected:
    PlaybackSoundTest() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        const std::string command = "ffmpeg -nostdin -v error -f lavfi -i 'aevalsrc=" + std::to_string(kLoudness) +
                                    "*sin(2*PI*440*t):d=1:s=22050' -c:a aac -b:a 96k '" + tone + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    ~PlaybackSoundTest() override {
        unsetenv("SDL_DISKAUDIOFILE");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // Plays the tone to its end, by the real clock, and tells how long that took.
    static double playToTheEnd(const std::string& file, double speed) {
        const auto playback = Playback::create(Playback::Kind::Sound);
        if (!playback) return 0;
        playback->setSpeed(speed);
        playback->load(file);
        std::vector<Playback::Event> events;
        const auto start = std::chrono::steady_clock::now();
        while (events.size() < 2 && std::chrono::steady_clock::now() < start + std::chrono::seconds(10)) {
            if (const auto event = playback->poll()) events.push_back(*event);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(events, (std::vector{Playback::Event::Ready, Playback::Event::Finished}));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    Heard play(double speed) {
        playToTheEnd(tone, speed);
        return heardByTheDevice();
    }

    // What the device received: two channels of floats.
    Heard heardByTheDevice() const {
        const auto bytes = files::read(output).value_or("");
        std::vector<float> left(bytes.size() / 8);
        for (std::size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], bytes.data() + 8 * i, sizeof(float));

        const auto audible = [](float sample) { return std::abs(sample) > 0.02f; };
        const auto first = std::ranges::find_if(left, audible);
        const auto last = std::ranges::find_if(left.rbegin(), left.rend(), audible).base();
        if (first >= last) return {};
        return hear({&*first, static_cast<std::size_t>(last - first)}, kRate);
    }

    TemporaryDirectory temporary;
    const std::string output = temporary.path("device.raw");
    const std::string tone = temporary.path("tone.m4a");
};

TEST_F(PlaybackSoundTest, PlaysAtTheAppsVolumeAndAtTheSpeedAskedWithThePitchKept) {
    struct Case {
        double speed;
        float volume;
    };
    for (const auto [speed, volume] : {Case{1, 1}, Case{2, 0.25f}, Case{0.8, 1}, Case{0.5, 1}}) {
        Audio::getInstance()->setVolume(volume);
        const Heard heard = play(speed);
        EXPECT_NEAR(heard.seconds, 1 / speed, 0.1) << speed;
        EXPECT_NEAR(heard.pitch, kTone, kTone * 0.03) << speed;
        EXPECT_NEAR(heard.loudness, kLoudness * volume / std::sqrt(2), 0.15 * kLoudness * volume) << speed;
        EXPECT_LT(heard.steepest, kSteepest * volume) << speed;
    }
    Audio::getInstance()->setVolume(1);
}

TEST_F(PlaybackSoundTest, PlaysSilentlyWithoutASoundDevice) {
    setenv("SDL_AUDIODRIVER", "none", 1);
    EXPECT_NEAR(playToTheEnd(tone, 2), 0.5, 0.2);
    EXPECT_FALSE(files::isFile(output));
}

// The pupil picks another rate while the clip plays: the clock, which the pictures follow too, and the sound take it
// up soon.
TEST_F(PlaybackSoundTest, AnotherSpeedIsHeardSoonAfterItIsAsked) {
    const std::string longTone = temporary.path("long.m4a");
    const std::string command =
        "ffmpeg -nostdin -v error -f lavfi -i 'aevalsrc=0.5*sin(2*PI*440*t):d=3:s=22050' -c:a aac '" + longTone + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto playback = Playback::create(Playback::Kind::Sound);
    ASSERT_TRUE(playback);
    playback->load(longTone);
    const auto pollFor = [&](double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::optional<Playback::Event> last;
        while (std::chrono::steady_clock::now() < until) {
            if (const auto event = playback->poll()) last = event;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return last;
    };
    for (int frame = 0; frame < 1000 && playback->poll() != Playback::Event::Ready; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pollFor(0.5);
    const double before = playback->status().position;
    playback->setSpeed(2);
    pollFor(0.5);
    // At once it would be 1 second further; with the old speed kept for all that was ahead, 0.5.
    EXPECT_NEAR(playback->status().position - before, 0.9, 0.15);
    const double fast = playback->status().position;
    playback->setSpeed(1);
    pollFor(0.5);
    // And back, within a fifth of a second: at once it would be half a second further, and 0.7 a fifth later.
    EXPECT_NEAR(playback->status().position - fast, 0.6, 0.1);
    playback->unload();
    // The sound went on without a jump where the speed changed.
    EXPECT_LT(heardByTheDevice().steepest, kSteepest);
}

}  // namespace
}  // namespace qm::test
