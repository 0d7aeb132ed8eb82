#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace qm::test {

// The most that an amplified input grows to.
inline constexpr std::size_t kMostInputBytes = 4 << 20;
// The fewest times that a piece is repeated when it is amplified.
inline constexpr std::size_t kFewestRepeats = 1000;

// An input that grows with one number: a piece of it repeated, entries or frames added, or a size that it declares
// made larger. `build(times)` makes it `times` as far; `times` is how far this one goes, and `most` the furthest
// that keeps it within a few MB.
struct Amplified {
    std::string what;
    std::function<std::string(std::size_t times)> build;
    std::size_t times = 1;
    std::size_t most = 1;
};

// Spoils bytes the way damaged or hostile files are spoilt: flipped bits, bytes put in, taken out or repeated,
// pieces of other inputs spliced in, and lengths and numbers made huge. The same seed gives the same inputs.
class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    // From one to four spoilings of an input, each perhaps with a piece of one of `others`.
    std::string mutate(std::string input, const std::vector<std::string>& others);
    // A piece of the input, or a piece that marks structure in one of `others` (a tag, an entity, a bracketed word,
    // a line), repeated where such pieces stand. In JSON text the piece goes into a string and keeps it valid.
    Amplified repeat(const std::string& input, const std::vector<std::string>& others, bool inJson);

    // Between `fewest` and `most`, evenly on a logarithmic scale, so that every order of size is tried as often, and
    // one time in four `most` itself.
    std::size_t timesBetween(std::size_t fewest, std::size_t most);
    std::size_t below(std::size_t count) { return count ? random_() % count : 0; }

private:
    void spoil(std::string& input, const std::vector<std::string>& others);
    void boostPair(std::string& input);

    std::mt19937_64 random_;
    // The marking pieces of the first `others` that `repeat` was given, by their kind, so that each kind is as
    // likely to be chosen however many pieces it has.
    std::vector<std::vector<std::string>> dictionary_;
};

}  // namespace qm::test
