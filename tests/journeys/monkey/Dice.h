#pragma once

#include <cstdint>
#include <iterator>
#include <random>

namespace qm::test {

// A random source of the test's own, so that what the app draws from `Random` does not steer the test.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}

    // From 0 to one less than `count`.
    int below(std::size_t count) { return static_cast<int>(engine_() % count); }
    float between(float low, float high) { return low + (high - low) * static_cast<float>(below(1'000'000)) / 1e6f; }
    bool chance(float probability) { return between(0, 1) < probability; }

    template <class Range>
    const auto& oneOf(const Range& range) {
        return *std::next(std::begin(range), below(std::size(range)));
    }
    template <class T>
    T oneOf(std::initializer_list<T> values) {
        return values.begin()[below(values.size())];
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace qm::test
