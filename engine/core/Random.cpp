/*
 * Draws all numbers from one Mersenne Twister, made and seeded from std::random_device on first
 * use, so a sequence repeats only after a call to `seed`.
 */
#include "engine/core/Random.h"

#include <random>

namespace qm {
namespace {

std::mt19937& generator() {
    static std::mt19937 instance{std::random_device{}()};
    return instance;
}

}  // namespace

void Random::seed(std::uint32_t value) {
    generator().seed(value);
}

int Random::integer(int low, int high) {
    return high <= low ? low : std::uniform_int_distribution(low, high)(generator());
}

float Random::real(float low, float high) {
    return low + (high - low) * std::uniform_real_distribution<float>()(generator());
}

}  // namespace qm
