#pragma once

#include <string>
#include <string_view>

// Operations on the UTF-8 text of questions. Widths here are estimates; no font is consulted.
namespace qm::object {

// U+0307, the dot of a repeating decimal. Question text has it in front of the digit that it sits on.
inline constexpr std::string_view kDotAbove = "\u0307";

inline bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of the sequence that this byte starts; 0 when it starts none.
std::size_t sequenceLength(char lead);

// Replaces every occurrence in place. An empty `search` changes nothing.
std::string& str_replace(std::string_view search, std::string_view replacement, std::string& subject);

// The offset of the first occurrence, or -1.
int strpos(std::string_view haystack, std::string_view needle, bool ignoreCase);

// Both stop at a byte that starts no character.
int utf8_strlen(std::string_view text);
std::string utf8_substr(std::string_view text, int start, int count);

// Any byte but a continuation byte starts a character here, so that these two never stop early.
std::size_t characterCount(std::string_view text);
std::size_t offsetAfterCharacters(std::string_view text, std::size_t count);

// Two views of one text.
struct TextCut {
    std::string_view head;
    std::string_view tail;
};

// Cuts the text after the last group that fits the limit. A group is one wide character, or ASCII up to the next
// space, sign or digit, and at most 21 bytes. With `takeFirstGroup` the head of a text is never empty.
TextCut utf8_pxdivstr(std::string_view text, float limit, float asciiWidth, float wideWidth,
                      bool takeFirstGroup = false);

}  // namespace qm::object
