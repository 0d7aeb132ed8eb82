/*
 * Runs made-up sound through TimeStretch and measures what comes out, since stretched samples
 * cannot be compared one by one with the input. One test has a tone judged by `hear` at several
 * speeds; the other uses constant input, where a single leftover sample would show. No sound
 * device or clock is involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "hosts/player/TimeStretch.h"
#include "tests/hosts/player/Hearing.h"

namespace qm::test {
namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr double kTone = 440;

// Stretches two seconds of a tone, fed in pieces of the size that a decoder gives.
Heard stretchTone(double speed) {
    std::vector<float> tone;
    for (int frame = 0; frame < 2 * kRate; ++frame) {
        const auto sample = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * kTone * frame / kRate));
        tone.insert(tone.end(), kChannels, sample);
    }
    TimeStretch stretch(kChannels, kRate);
    std::vector<float> out;
    // `at` counts samples, not frames, so a step is 2048. Of the 96000 frames the last piece holds
    // only 768. The pieces' results gather in `out`, which is why it is not cleared here.
    for (std::size_t at = 0; at < tone.size(); at += 1024 * kChannels) {
        const int frames = static_cast<int>(std::min<std::size_t>(1024, (tone.size() - at) / kChannels));
        stretch.process(tone.data() + at, frames, speed, out);
    }

    // The first channel.
    std::vector<float> first(out.size() / kChannels);
    for (std::size_t frame = 0; frame < first.size(); ++frame) first[frame] = out[frame * kChannels];
    return hear(first, kRate);
}

TEST(TimeStretchTest, ChangesTheLengthButNotThePitchNorTheLoudness) {
    for (const double speed : {0.5, 0.75, 1.5, 2.0, 4.0}) {
        const Heard heard = stretchTone(speed);
        EXPECT_NEAR(heard.seconds, 2 / speed, 0.1) << speed;
        EXPECT_NEAR(heard.pitch, kTone, kTone * 0.02) << speed;
        // A sine of amplitude 0.5 has a root mean square of about 0.354 at every speed.
        EXPECT_NEAR(heard.loudness, 0.5 / std::sqrt(2), 0.05) << speed;
    }
}

TEST(TimeStretchTest, StartsAfreshAfterAReset) {
    TimeStretch stretch(1, kRate);
    std::vector<float> loud(kRate, 1.f), quiet(kRate, 0.f), out;
    // Full-level input goes in before the reset, so anything still held back would come out as
    // non-zero samples in the silence that follows.
    stretch.process(loud.data(), kRate / 2, 2, out);
    stretch.reset();
    out.clear();
    stretch.process(quiet.data(), kRate, 2, out);
    ASSERT_FALSE(out.empty());
    for (const float sample : out) EXPECT_EQ(sample, 0.f);
}

}  // namespace
}  // namespace qm::test
