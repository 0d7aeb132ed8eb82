#include "question/text/TextTools.h"

#include <algorithm>

#include "base/Text.h"

namespace qm::object {
namespace {

constexpr std::size_t kMaxGroupBytes = 21;
constexpr unsigned char kLastGroupEndingByte = '8';

// The length of the ASCII-led group at the front of the text, which never ends inside a character.
std::size_t asciiGroupLength(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && length < kMaxGroupBytes) {
        if (static_cast<unsigned char>(text[length++]) <= kLastGroupEndingByte) return length;
    }
    const std::size_t end = std::min(text.size(), length + 3);
    while (length < end && isContinuationByte(text[length])) ++length;
    return length;
}

// The offset after `count` characters.
std::size_t offsetAfter(std::string_view text, int count) {
    std::size_t offset = 0;
    for (; count > 0 && offset < text.size() && sequenceLength(text[offset]) > 0; --count) {
        offset += sequenceLength(text[offset]);
    }
    return std::min(offset, text.size());
}

char lowered(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter + 32) : letter;
}

}  // namespace

std::size_t sequenceLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte < 0x80) return 1;
    if (byte < 0xC0) return 0;
    if (byte < 0xE0) return 2;
    if (byte < 0xF0) return 3;
    return byte < 0xF8 ? 4 : 0;
}

std::string& str_replace(std::string_view search, std::string_view replacement, std::string& subject) {
    return subject = replaceAll(std::move(subject), search, replacement);
}

int strpos(std::string_view haystack, std::string_view needle, bool ignoreCase) {
    const auto same = [ignoreCase](char a, char b) { return ignoreCase ? lowered(a) == lowered(b) : a == b; };
    const auto found = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), same);
    return found == haystack.end() && !needle.empty() ? -1 : static_cast<int>(found - haystack.begin());
}

int utf8_strlen(std::string_view text) {
    int count = 0;
    for (std::size_t at = 0; at < text.size() && sequenceLength(text[at]) > 0; at += sequenceLength(text[at])) ++count;
    return count;
}

std::string utf8_substr(std::string_view text, int start, int count) {
    text.remove_prefix(offsetAfter(text, start));
    return std::string(text.substr(0, offsetAfter(text, count)));
}

std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char byte) { return !isContinuationByte(byte); }));
}

std::size_t offsetAfterCharacters(std::string_view text, std::size_t count) {
    std::size_t offset = 0;
    for (; offset < text.size(); ++offset) {
        if (!isContinuationByte(text[offset]) && count-- == 0) break;
    }
    return offset;
}

TextCut utf8_pxdivstr(std::string_view text, float limit, float asciiWidth, float wideWidth, bool takeFirstGroup) {
    float total = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const bool mustTake = takeFirstGroup && at == 0;
        std::size_t length = sequenceLength(text[at]);
        if (length == 0 && !mustTake) break;

        float width = wideWidth;
        if (length == 1) {
            length = asciiGroupLength(text.substr(at));
            width = static_cast<float>(length) * asciiWidth;
        }
        if (total + width > limit && !mustTake) break;
        total += width;
        at = std::min(text.size(), at + std::max<std::size_t>(length, 1));
    }
    return {text.substr(0, at), text.substr(at)};
}

}  // namespace qm::object
