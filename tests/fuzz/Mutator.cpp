/*
 * Turns sound inputs into bad ones in two ways, by spoiling a few bytes and by repeating a piece
 * thousands of times. Spoiling works in place on one string, with later damage landing on what
 * earlier damage left. Repeating first gathers structural pieces from the other inputs, chooses a
 * piece and a place, and returns a closure that builds the grown input for a given count. Both
 * ways draw from the one generator, so a result depends on the seed and on the calls made before
 * it.
 */
#include "tests/fuzz/Mutator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "base/Json.h"
#include "base/Text.h"

namespace qm::test {
namespace {

constexpr char kTellingBytes[] = {'\0', '\1', '\x7F', '\x80', '\xFF', '"',  '{', '[',
                                  '<',  '>',  '9',    '-',    '.',    '\\', '\n'};
constexpr std::uint32_t kHugeFields[] = {0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFF, 0x2000, 0x4000, 0x10000};
// The most that the sides of a picture or a small entry's sizes tend to be, and that chance bytes seldom are.
constexpr std::uint32_t kLikelySize = 0x3FFF;
// Where most files keep the sizes of what follows.
constexpr std::size_t kHeaderBytes = 256;
constexpr const char* kHugeNumbers[] = {"99999999", "2147483647", "4294967296", "-1", "-2147483648",
                                        "1e308",    "8192",       "100000",     "0",  "NaN"};

// Overwrites and never grows the input: a field that runs past the end is cut there, and at the
// very end nothing is written. Only the low bytes of the value are kept, so 0x2000 in two bytes is
// 20 00 big-endian and 00 20 little-endian, while 0x10000 in two bytes becomes 00 00.
void writeField(std::string& input, std::size_t at, std::uint32_t value, int size, bool bigEndian) {
    for (int index = 0; index < size && at + index < input.size(); ++index) {
        const int shift = 8 * (bigEndian ? size - 1 - index : index);
        input[at + index] = static_cast<char>(value >> shift);
    }
}

// Unlike writeField it does not look at the input's length, so the caller must make sure that at +
// size lies within it. The bytes 01 02 read as 258 big-endian and as 513 little-endian.
std::uint32_t readField(const std::string& input, std::size_t at, int size, bool bigEndian) {
    std::uint32_t value = 0;
    for (int index = 0; index < size; ++index) {
        const int shift = 8 * (bigEndian ? size - 1 - index : index);
        // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and set
        // the higher bits too.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(input[at + index])) << shift;
    }
    return value;
}

// The pieces that mark structure in a text, each under the name of its kind: tags by their name, entities,
// bracketed words and escapes by themselves, short lines, and the text between tags, alone, with the empty element
// after it, or inside its element.
using Pieces = std::map<std::string, std::set<std::string>>;

void addMarkingPieces(std::string_view text, Pieces& pieces) {
    constexpr std::size_t kLongestRun = 64;
    constexpr struct {
        char open, close;
        std::size_t longest;
    } kMarks[] = {{'<', '>', 256}, {'[', ']', 16}, {'&', ';', 10}};
    // The search begins at the third character so that a closing tag keeps its slash: "</b>" gives
    // "</b", while "<br/>" gives "<br" and "<a href>" gives "<a".
    const auto nameOf = [](std::string_view tag) { return std::string(tag.substr(0, tag.find_first_of(" \t/>", 2))); };
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (const auto& [open, close, longest] : kMarks) {
            if (text[at] != open) continue;
            const std::string_view rest = text.substr(at, longest);
            // Looking for either mark drops an opening one that is followed by another: in "<<b>"
            // the first "<" gives nothing and the second gives "<b>". The longest length counts
            // both marks.
            const auto end = rest.find_first_of(std::string{open, close}, 1);
            if (end == std::string_view::npos || rest[end] != close) continue;
            const std::string_view piece = rest.substr(0, end + 1);
            // Tags that differ only in their attributes share a kind, whereas an entity or a
            // bracketed word is a kind of its own.
            pieces[open == '<' ? nameOf(piece) : std::string(piece)].emplace(piece);
        }
        if (text[at] == '\\' && at + 1 < text.size()) {
            const std::string_view escape = text.substr(at, text[at + 1] == 'u' ? 6 : 2);
            pieces[std::string(escape)].emplace(escape);
        }
        if (text[at] == '\n') {
            // At the first byte, at - 1 would wrap round and rfind would search the whole text, so
            // that case is kept apart. In "ab\ncd\n" the second newline finds the first at 2 and
            // yields "cd\n", its own newline included.
            const std::size_t start = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
            const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
            if (at + 1 - from <= kLongestRun) pieces["line"].emplace(text.substr(from, at + 1 - from));
        }
        if (text[at] == '>') {
            const std::size_t next = text.find('<', at);
            const std::size_t close = text.find('>', next);
            const std::size_t open = text.rfind('<', at);
            // The run must be followed by a complete tag and be neither empty nor longer than
            // kLongestRun. The positions above may be npos until this check has passed, so nothing
            // is cut out before it.
            if (next == std::string_view::npos || close == std::string_view::npos || open == std::string_view::npos ||
                next == at + 1 || next - at > kLongestRun)
                continue;
            const std::string run(text.substr(at + 1, next - at - 1));
            const std::string_view after = text.substr(next, close + 1 - next), tag = text.substr(open, at + 1 - open);
            pieces["text"].emplace(run);
            if (after.ends_with("/>")) pieces["text" + nameOf(after)].emplace(run + std::string(after));
            // For "<b>hi</b>" the name "<b" without its first character makes "</b>", which equals
            // what follows, so the whole element is kept under "element <b". Attributes on the
            // opening tag do not hinder the match.
            if (tag.size() > 2 && tag[1] != '/' && after == "</" + nameOf(tag).substr(1) + ">")
                pieces["element " + nameOf(tag)].emplace(std::string(tag) + run + std::string(after));
        }
    }
}

// Where a string value of JSON text begins, just inside its opening quote.
std::vector<std::size_t> stringValueStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '"') continue;
        const std::size_t start = at + 1;
        // A backslash skips the character after it, so an escaped quote does not end the string.
        // The loop stops on the closing quote, and the outer loop goes on behind it.
        for (++at; at < text.size() && text[at] != '"'; ++at) at += text[at] == '\\' ? 1 : 0;
        // A string with a colon after it is a key and is left out: in {"a":"b"} only position 6,
        // where b stands, is returned.
        const auto next = text.find_first_not_of(" \t\r\n", at + 1);
        if (next == std::string_view::npos || text[next] != ':') starts.push_back(start);
    }
    return starts;
}

// A piece as it may be printed on one line.
std::string shown(std::string_view piece) {
    std::string text;
    // The cut is at 80 bytes of the piece, before escaping, so the printed text can be longer.
    // Bytes from 0x80 up pass unchanged.
    for (const char c : piece.substr(0, 80)) {
        const auto byte = static_cast<unsigned char>(c);
        text += c == '\n'                     ? std::string("\\n")
                : byte < 0x20 || byte == 0x7F ? format("\\x%02X", byte)
                                              : std::string(1, c);
    }
    return piece.size() > 80 ? text + "..." : text;
}

}  // namespace

std::size_t Mutator::timesBetween(std::size_t fewest, std::size_t most) {
    // The furthest is where the faults are likeliest, and it is tried in any case.
    if (most <= fewest || below(4) == 0) return std::max<std::size_t>(most, 1);
    // The logarithm needs fewest to be at least 1. Halfway between 1000 and 1000000 on this scale
    // is about 31623, not 500500.
    const double low = std::log(static_cast<double>(fewest)), high = std::log(static_cast<double>(most));
    const double drawn = low + (high - low) * std::uniform_real_distribution<double>(0, 1)(random_);
    // Rounding and the cut to a whole number can land just under fewest, which the clamp puts
    // right.
    return std::clamp<std::size_t>(static_cast<std::size_t>(std::exp(drawn)), fewest, most);
}

Amplified Mutator::repeat(const std::string& input, const std::vector<std::string>& others, bool inJson) {
    // If the others held no pieces, the dictionary stays empty and the next call gathers again.
    // The map and sets are sorted, so the same others give the same order and a seed picks the
    // same pieces.
    if (dictionary_.empty()) {
        Pieces pieces;
        for (const auto& other : others) addMarkingPieces(other, pieces);
        for (const auto& [kind, members] : pieces) dictionary_.emplace_back(members.begin(), members.end());
    }
    constexpr int kTries = 20;
    for (int tries = 0; tries < kTries; ++tries) {
        std::string piece;
        std::size_t at = 0;
        // Two tries in three take a gathered piece; the rest, or every try while there are none,
        // copy up to 32 bytes of the input itself.
        if (below(3) && !dictionary_.empty()) {
            // After one of the places where the piece already stands, or where such a piece may stand.
            const auto& kind = dictionary_[below(dictionary_.size())];
            piece = kind[below(kind.size())];
            std::vector<std::size_t> found;
            for (auto place = input.find(piece); place != std::string::npos && found.size() < 64;
                 place = input.find(piece, place + 1))
                found.push_back(place + piece.size());
            const auto starts = inJson ? stringValueStarts(input) : std::vector<std::size_t>();
            if (!found.empty()) {
                at = found[below(found.size())];
            } else if (!starts.empty()) {
                at = starts[below(starts.size())];
            } else {
                at = below(input.size() + 1);
            }
        } else {
            const std::size_t from = below(input.size() + 1);
            piece = input.substr(from, 1 + below(32));
            // The piece may be shorter than was drawn, or empty at the end of the input, so its
            // real size sets the place. An empty one leads to another try.
            at = from + piece.size();
        }
        if (piece.empty()) continue;
        std::string head = input.substr(0, at), tail = input.substr(at);
        // The check parses two copies, so that the piece is seen next to itself as well as next to
        // its surroundings. A failure costs one try.
        if (inJson && !Json::tryParse(head + piece + piece + tail)) continue;
        // With 304 bytes of input and a piece of 10, (4194304 - 304) / 10 gives 419400. The inner
        // min keeps an input above the limit from wrapping the subtraction, and such an input
        // still gets 1.
        const std::size_t most =
            std::max<std::size_t>((kMostInputBytes - std::min(kMostInputBytes, input.size())) / piece.size(), 1);
        const std::string what = format("\"%s\" repeated at byte %zu", shown(piece), at);
        // The closure owns its strings and may outlive the input. Its count is of added copies, so
        // 0 gives the input back unchanged.
        return {what,
                [head = std::move(head), piece, tail = std::move(tail)](std::size_t times) {
                    std::string built;
                    built.reserve(head.size() + piece.size() * times + tail.size());
                    built += head;
                    for (std::size_t time = 0; time < times; ++time) built += piece;
                    return built += tail;
                },
                timesBetween(kFewestRepeats, most), most};
    }
    return {"the input as it stands", [input](std::size_t) { return input; }, 1, 1};
}

// Two small numbers side by side near the start, such as the sides of a picture or an entry's two sizes, made
// the same large number. Only numbers that are already there are made large, so that headers are found.
void Mutator::boostPair(std::string& input) {
    struct Pair {
        std::size_t at;
        int size;
        bool bigEndian;
    };
    std::vector<Pair> pairs;
    // Eight bytes hold two fields of the largest size, which keeps both reads inside the input. A
    // shorter input has no pairs.
    for (std::size_t at = 0; at + 8 <= std::min(input.size(), kHeaderBytes); ++at) {
        for (const int size : {2, 3, 4}) {
            for (const bool bigEndian : {false, true}) {
                const std::uint32_t first = readField(input, at, size, bigEndian);
                const std::uint32_t second = readField(input, at + size, size, bigEndian);
                // Zero is refused because padding would otherwise match everywhere. The bytes 00
                // 00 01 00 00 00 00 80 count as the big-endian pair 256 and 128, but their
                // little-endian reading starts with 65536 and is too large.
                if (first && second && first <= kLikelySize && second <= kLikelySize)
                    pairs.push_back({at, size, bigEndian});
            }
        }
    }
    // With no pairs, below would return 0 and the index after it would be out of range.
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

// The place may be the very end, where rest is 0: the cases that need a byte there do nothing, and
// insertions append. Of the eleven equal chances boostPair has two.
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
            // The iterator is made anew for each byte, since an insertion may move the string's
            // storage.
            for (std::size_t count = 1 + below(8); count > 0; --count)
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(below(256)));
            break;
        case 3: input.erase(at, 1 + below(16)); break;
        case 4:
            if (rest) input.insert(below(input.size() + 1), input.substr(at, 1 + below(64)));
            break;
        case 5:
            if (others.empty()) break;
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
            // Only the digits are replaced, so a sign or a decimal point beside them stays. In
            // "w=64 h=32" a place before the 64 changes just the 64.
            if (digit != input.end()) input.replace(digit, end, kHugeNumbers[below(std::size(kHugeNumbers))]);
            break;
        }
        default:
            if (rest) {
                const std::string piece = input.substr(at, 1 + below(32));
                std::string repeated;
                // From 2 to 64 copies of at most 32 bytes go in before the original, so the input
                // grows by 2048 bytes at most.
                for (std::size_t count = 2 + below(63); count > 0; --count) repeated += piece;
                input.insert(at, repeated);
            }
    }
}

}  // namespace qm::test
