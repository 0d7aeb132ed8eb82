#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>

namespace qm::test {

inline int numberFromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    return text ? std::max(1, std::atoi(text)) : 1;
}
// QM_SEED chooses another run, and QM_ENDURANCE makes it that many times as long.
inline std::uint32_t enduranceSeed() {
    return numberFromEnvironment("QM_SEED");
}
inline int enduranceFactor() {
    return numberFromEnvironment("QM_ENDURANCE");
}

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
