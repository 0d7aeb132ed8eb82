#include "tests/fuzz/Mutator.h"

#include <algorithm>
#include <cctype>

namespace qm::test {
namespace {

constexpr char kTellingBytes[] = {'\0', '\1', '\x7F', '\x80', '\xFF', '"', '{', '[', '<', '>', '9', '-', '.', '\\'};
constexpr std::uint32_t kHugeFields[] = {0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFF, 0x2000, 0x4000, 0x10000};
// The most that the sides of a picture or a small entry's sizes tend to be, and that chance bytes seldom are.
constexpr std::uint32_t kLikelySize = 0x3FFF;
// Where most files keep the sizes of what follows.
constexpr std::size_t kHeaderBytes = 256;
constexpr const char* kHugeNumbers[] = {"99999999", "2147483647", "4294967296", "-1", "-2147483648",
                                        "1e308",    "8192",       "100000",     "0",  "NaN"};

void writeField(std::string& input, std::size_t at, std::uint32_t value, int size, bool bigEndian) {
    for (int index = 0; index < size && at + index < input.size(); ++index) {
        const int shift = 8 * (bigEndian ? size - 1 - index : index);
        input[at + index] = static_cast<char>(value >> shift);
    }
}

std::uint32_t readField(const std::string& input, std::size_t at, int size, bool bigEndian) {
    std::uint32_t value = 0;
    for (int index = 0; index < size; ++index) {
        const int shift = 8 * (bigEndian ? size - 1 - index : index);
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(input[at + index])) << shift;
    }
    return value;
}

}  // namespace

// Two small numbers side by side near the start, such as the sides of a picture or an entry's two sizes, made
// the same large number. Only numbers that are already there are made large, so that headers are found.
void Mutator::boostPair(std::string& input) {
    struct Pair {
        std::size_t at;
        int size;
        bool bigEndian;
    };
    std::vector<Pair> pairs;
    for (std::size_t at = 0; at + 8 <= std::min(input.size(), kHeaderBytes); ++at) {
        for (const int size : {2, 3, 4}) {
            for (const bool bigEndian : {false, true}) {
                const std::uint32_t first = readField(input, at, size, bigEndian);
                const std::uint32_t second = readField(input, at + size, size, bigEndian);
                if (first && second && first <= kLikelySize && second <= kLikelySize)
                    pairs.push_back({at, size, bigEndian});
            }
        }
    }
    if (pairs.empty()) return;
    const Pair pair = pairs[below(pairs.size())];
    // Half the time the largest picture that may be decoded.
    const std::uint32_t value = below(2) ? 0x2000 : kHugeFields[below(std::size(kHugeFields))];
    writeField(input, pair.at, value, pair.size, pair.bigEndian);
    writeField(input, pair.at + pair.size, value, pair.size, pair.bigEndian);
}

std::string Mutator::mutate(std::string input, const std::vector<std::string>& others) {
    for (std::size_t times = 1 + below(4); times > 0; --times) spoil(input, others);
    return input;
}

void Mutator::spoil(std::string& input, const std::vector<std::string>& others) {
    const std::size_t at = below(input.size() + 1);
    const std::size_t rest = input.size() - at;
    switch (below(11)) {
        case 0:
            if (rest) input[at] ^= static_cast<char>(1 << below(8));
            break;
        case 1:
            if (rest) input[at] = kTellingBytes[below(std::size(kTellingBytes))];
            break;
        case 2:
            for (std::size_t count = 1 + below(8); count > 0; --count)
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(below(256)));
            break;
        case 3: input.erase(at, 1 + below(16)); break;
        case 4:
            if (rest) input.insert(below(input.size() + 1), input.substr(at, 1 + below(64)));
            break;
        case 5:
            if (const std::string& other = others[below(others.size())]; !other.empty())
                input = input.substr(0, at) + other.substr(below(other.size()));
            break;
        case 6: writeField(input, at, kHugeFields[below(std::size(kHugeFields))], below(2) ? 2 : 4, below(2)); break;
        case 8:
        case 9: boostPair(input); break;
        case 7: {
            // The number nearest after the place, as text.
            const auto digit = std::find_if(input.begin() + static_cast<std::ptrdiff_t>(at), input.end(),
                                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
            const auto end =
                std::find_if(digit, input.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
            if (digit != input.end()) input.replace(digit, end, kHugeNumbers[below(std::size(kHugeNumbers))]);
            break;
        }
        default:
            if (rest) {
                const std::string piece = input.substr(at, 1 + below(32));
                std::string repeated;
                for (std::size_t count = 2 + below(63); count > 0; --count) repeated += piece;
                input.insert(at, repeated);
            }
    }
}

}  // namespace qm::test
