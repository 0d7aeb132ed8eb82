#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "hosts/player/TimeStretch.h"

namespace qm::test {
namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr double kTone = 440;

struct Heard {
    double seconds;
    double pitch;  // from the zero crossings of the first channel
    double loudness;
};

// Stretches two seconds of a tone, fed in pieces of the size that a decoder gives.
Heard stretchTone(double speed) {
    std::vector<float> tone;
    for (int frame = 0; frame < 2 * kRate; ++frame) {
        const auto sample = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * kTone * frame / kRate));
        tone.insert(tone.end(), kChannels, sample);
    }
    TimeStretch stretch(kChannels, kRate);
    std::vector<float> out;
    for (std::size_t at = 0; at < tone.size(); at += 1024 * kChannels) {
        const int frames = static_cast<int>(std::min<std::size_t>(1024, (tone.size() - at) / kChannels));
        stretch.process(tone.data() + at, frames, speed, out);
    }

    // The middle, away from the fade in and the end.
    const std::size_t frames = out.size() / kChannels;
    const std::size_t from = frames / 4, to = 3 * frames / 4;
    int crossings = 0;
    double energy = 0;
    for (std::size_t frame = from; frame < to; ++frame) {
        const float sample = out[frame * kChannels];
        crossings += (sample >= 0) != (out[(frame - 1) * kChannels] >= 0);
        energy += sample * sample;
    }
    const double seconds = static_cast<double>(to - from) / kRate;
    return {static_cast<double>(frames) / kRate, crossings / 2 / seconds, std::sqrt(energy / (to - from))};
}

TEST(TimeStretchTest, ChangesTheLengthButNotThePitchNorTheLoudness) {
    for (const double speed : {0.5, 0.75, 1.5, 2.0, 4.0}) {
        const Heard heard = stretchTone(speed);
        EXPECT_NEAR(heard.seconds, 2 / speed, 0.1) << speed;
        EXPECT_NEAR(heard.pitch, kTone, kTone * 0.02) << speed;
        EXPECT_NEAR(heard.loudness, 0.5 / std::sqrt(2), 0.05) << speed;
    }
}

TEST(TimeStretchTest, StartsAfreshAfterAReset) {
    TimeStretch stretch(1, kRate);
    std::vector<float> loud(kRate, 1.f), quiet(kRate, 0.f), out;
    stretch.process(loud.data(), kRate / 2, 2, out);
    stretch.reset();
    out.clear();
    stretch.process(quiet.data(), kRate, 2, out);
    ASSERT_FALSE(out.empty());
    for (const float sample : out) EXPECT_EQ(sample, 0.f);
}

}  // namespace
}  // namespace qm::test
