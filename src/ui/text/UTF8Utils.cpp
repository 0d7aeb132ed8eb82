#include "ui/text/UTF8Utils.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Utf8.h"
#include "engine/text/WordBreaks.h"

namespace qm::UTF8Utils {
namespace {

// Weights are summed in tenths: in floating point, ten times 0.7 would exceed 7.
constexpr long kAsciiTenths = 7;
constexpr long kWideTenths = 10;
constexpr long kEllipsisTenths = 14;

long tenthsOf(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x80) return kAsciiTenths;
    return value >= 0xC0 ? kWideTenths : 0;
}

long toTenths(float width) {
    return std::lround(width * 10);
}

}  // namespace

int strlen(std::string_view text) {
    return static_cast<int>(std::ranges::count_if(text, [](char byte) { return tenthsOf(byte) > 0; }));
}

std::string_view prefix(std::string_view text, int count) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (tenthsOf(text[i]) > 0 && --count < 0) return text.substr(0, i);
    }
    return text;
}

std::string ellipsis(std::string_view text, float width) {
    const long limit = toTenths(width);
    const long cutLimit = (limit - kEllipsisTenths) / 10 * 10;
    size_t kept = 0;
    long weight = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        weight += tenthsOf(text[i]);
        if (weight > limit) return std::string(text.substr(0, kept)) + "...";
        if (weight <= cutLimit) kept = i + 1;
    }
    return std::string(text);
}

// Occurrences are taken from the right, and the text is built once: replacing in place would move the rest of it
// at every occurrence.
std::string strReplace(std::string_view search, std::string_view replacement, std::string_view subject) {
    if (search.empty()) return std::string(subject);
    std::vector<size_t> found;
    for (size_t at = subject.rfind(search); at != std::string_view::npos; at = subject.substr(0, at).rfind(search)) {
        found.push_back(at);
    }
    std::string result;
    size_t done = 0;
    for (auto at = found.rbegin(); at != found.rend(); ++at) {
        result.append(subject.substr(done, *at - done)).append(replacement);
        done = *at + search.size();
    }
    return result.append(subject.substr(done));
}

void divideByLength(std::vector<std::string>& lines, std::string_view text, float width) {
    const long limit = toTenths(width);
    size_t start = 0;
    long weight = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const long tenths = tenthsOf(text[i]);
        // A line keeps its first character however narrow it is, so that no character is split.
        if (tenths > 0 && i > start && weight + tenths > limit) {
            lines.emplace_back(text.substr(start, i - start));
            start = i;
            weight = 0;
        }
        weight += tenths;
    }
    lines.emplace_back(text.substr(start));
}

void divideByWords(std::vector<std::string>& lines, std::string_view text, float width) {
    const long limit = toTenths(width);
    std::vector<std::size_t> starts;
    const std::u32string characters = decodeUtf8(text, &starts);
    std::vector<long> before{0};  // the weight of the characters before each
    for (const char32_t character : characters) {
        before.push_back(before.back() + (character < 0x80 ? kAsciiTenths : kWideTenths));
    }
    if (before.back() <= limit) {
        lines.emplace_back(text);
        return;
    }

    const auto breaks = breaksBetweenWords(characters);
    const auto trimmed = [&](std::size_t end) {
        while (end > 0 && characters[end - 1] == ' ') --end;
        return end;
    };
    // A break whose second line fits beats any whose does not: of those the most even, of these the latest.
    const long noFit = 4 * (before.back() + limit);
    std::size_t best = 0;
    long bestScore = 0;
    for (std::size_t i = 1; i < characters.size(); ++i) {
        const long first = before[trimmed(i)];
        const long second = before.back() - before[i];
        if (!breaks[i] || first > limit || first == 0) continue;
        const long score = second <= limit ? std::max(first, second) : noFit - first;
        if (best == 0 || score <= bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best == 0) return divideByLength(lines, text, width);
    lines.emplace_back(text.substr(0, starts[trimmed(best)]));
    lines.emplace_back(text.substr(starts[best]));
}

}  // namespace qm::UTF8Utils
