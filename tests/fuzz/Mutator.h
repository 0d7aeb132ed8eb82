#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qm::test {

// Spoils bytes the way damaged or hostile files are spoilt: flipped bits, bytes put in, taken out or repeated,
// pieces of other inputs spliced in, and lengths and numbers made huge. The same seed gives the same inputs.
class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    // From one to four spoilings of an input, each perhaps with a piece of one of `others`.
    std::string mutate(std::string input, const std::vector<std::string>& others);
    std::size_t below(std::size_t count) { return count ? random_() % count : 0; }

private:
    void spoil(std::string& input, const std::vector<std::string>& others);
    void boostPair(std::string& input);

    std::mt19937_64 random_;
};

}  // namespace qm::test
