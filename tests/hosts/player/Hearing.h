#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace qm::test {

// What a recorded tone sounds like: its length, and, over its middle half, away from where it fades in and out, its
// pitch from the zero crossings, its loudness and its steepest step between two samples.
struct Heard {
    double seconds = 0;
    double pitch = 0;
    double loudness = 0;
    double steepest = 0;  // to tell a smooth tone from one that jumps
};

// One channel's samples.
inline Heard hear(std::span<const float> samples, int rate) {
    if (samples.size() < 4) return {};
    const std::size_t from = samples.size() / 4, to = 3 * samples.size() / 4;
    int crossings = 0;
    double energy = 0, steepest = 0;
    for (std::size_t at = from; at < to; ++at) {
        crossings += (samples[at] >= 0) != (samples[at - 1] >= 0);
        energy += samples[at] * samples[at];
        steepest = std::max<double>(steepest, std::abs(samples[at] - samples[at - 1]));
    }
    const double middle = static_cast<double>(to - from) / rate;
    return {static_cast<double>(samples.size()) / rate, crossings / 2 / middle,
            std::sqrt(energy / static_cast<double>(to - from)), steepest};
}

}  // namespace qm::test
