#pragma once

#include <string_view>
#include <vector>

namespace qm {

// Where words begin and end in a text, by the word rules of Unicode and, for Chinese and Japanese, by a dictionary:
// element i is true when a word boundary lies before code point i (the last element stands for the end). The same
// text always gives the same boundaries.
std::vector<bool> wordBoundaries(std::u32string_view text);

// Likewise where the characters that a reader sees as one begin: a letter and its marks, an emoji with its skin tone,
// a family joined by zero-width joiners, the two letters of a flag.
std::vector<bool> characterBoundaries(std::u32string_view text);

// Combining marks, which sit on the character before them.
bool isMark(char32_t code);
// Closing marks and punctuation that stay with the character before them, and opening marks with the one after.
bool neverStartsLine(char32_t code);
bool neverEndsLine(char32_t code);
// Whether a line may break between two characters at all: after a space and around Chinese characters, unless a
// mark keeps them together.
bool mayBreakBetween(char32_t before, char32_t after);

// Where a line may break between words: element i is true for a break before code point i, never at either end.
std::vector<bool> breaksBetweenWords(std::u32string_view text);

}  // namespace qm
