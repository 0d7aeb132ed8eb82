#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small operations on UTF-8 text. Widths need no font: an ASCII character weighs 0.7 and any other character 1.
namespace qm::UTF8Utils {

// The number of characters.
int strlen(std::string_view text);

// The first `count` characters.
std::string_view prefix(std::string_view text, int count);

// The text when it fits the width, else its beginning followed by "...".
std::string ellipsis(std::string_view text, float width);

// The subject with every occurrence of `search` replaced. An empty `search` changes nothing.
std::string strReplace(std::string_view search, std::string_view replacement, std::string_view subject);

// Appends the text, cut into lines of at most that width. An empty text is one empty line.
void divideByLength(std::vector<std::string>& lines, std::string_view text, float width);

// Appends the text as one line when it fits the width, else as two, broken once where words meet: where both lines fit
// and come out most even, else where the first line is longest, its trailing spaces left out. A text with no break
// between words within the width is cut as by length.
void divideByWords(std::vector<std::string>& lines, std::string_view text, float width);

}  // namespace qm::UTF8Utils
