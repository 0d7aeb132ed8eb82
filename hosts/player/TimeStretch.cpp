#include "hosts/player/TimeStretch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm {
namespace {

// The best place is looked for among every few places, then next to the best of those; and every few frames
// are compared. That keeps the search cheap.
constexpr int kPlaceStep = 6;
constexpr int kFrameStep = 6;

}  // namespace

TimeStretch::TimeStretch(int channels, int rate)
    : channels_(std::max(channels, 1)), hop_(std::max(rate / 50, 16)), search_(std::max(rate / 100, 8)) {
    // A periodic Hann window: pieces half a window apart add up to one.
    window_.resize(2 * hop_);
    for (int i = 0; i < 2 * hop_; ++i) {
        window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / hop_));
    }
    reset();
}

void TimeStretch::reset() {
    input_.clear();
    tail_.assign(static_cast<std::size_t>(hop_) * channels_, 0);
    next_ = 0;
    last_ = -1;
}

// How alike the hop at `start` is to the one at `against`, from -1 to 1.
float TimeStretch::similarity(int start, int against) const {
    float product = 0, energy = 0, otherEnergy = 0;
    for (int frame = 0; frame < hop_; frame += kFrameStep) {
        for (int channel = 0; channel < channels_; ++channel) {
            const float a = input_[(start + frame) * channels_ + channel];
            const float b = input_[(against + frame) * channels_ + channel];
            product += a * b;
            energy += a * a;
            otherEnergy += b * b;
        }
    }
    return product / std::sqrt(energy * otherEnergy + 1e-9f);
}

void TimeStretch::process(const float* input, int frames, double speed, std::vector<float>& output) {
    input_.insert(input_.end(), input, input + static_cast<std::ptrdiff_t>(frames) * channels_);
    const int held = static_cast<int>(input_.size()) / channels_;
    for (;;) {
        const int place = static_cast<int>(next_);
        const int low = last_ < 0 ? place : std::max(place - search_, 0);
        const int high = last_ < 0 ? place : place + search_;
        if (high + 2 * hop_ > held) break;

        // The piece that continues the one before most smoothly: its natural sequel is the input after it.
        int best = low;
        if (last_ >= 0) {
            float bestLikeness = -2;
            const auto tryPlace = [&](int start) {
                const float likeness = similarity(start, last_ + hop_);
                if (likeness > bestLikeness) bestLikeness = likeness, best = start;
            };
            for (int start = low; start <= high; start += kPlaceStep) tryPlace(start);
            const int coarse = best;
            for (int start = std::max(coarse - kPlaceStep + 1, low); start < std::min(coarse + kPlaceStep, high + 1);
                 ++start) {
                tryPlace(start);
            }
        }
        for (int frame = 0; frame < hop_; ++frame) {
            for (int channel = 0; channel < channels_; ++channel) {
                const std::size_t at = static_cast<std::size_t>(frame) * channels_ + channel;
                output.push_back(tail_[at] + input_[(best + frame) * channels_ + channel] * window_[frame]);
                tail_[at] = input_[(best + hop_ + frame) * channels_ + channel] * window_[hop_ + frame];
            }
        }
        last_ = best;
        next_ += hop_ * speed;
    }

    // What no piece can use any more goes.
    const int used = std::min(last_ < 0 ? static_cast<int>(next_) : last_, static_cast<int>(next_) - search_);
    if (used > 4 * hop_) {
        input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(used) * channels_);
        next_ -= used;
        if (last_ >= 0) last_ -= used;
    }
}

}  // namespace qm
