#pragma once

#include <string_view>
#include <vector>

namespace qm::object {

// A stretch of text in one font, or a line feed.
struct TextRun {
    enum class Kind { Main, Symbol, Newline };

    Kind kind;
    std::string_view text;
};

// ASCII, Greek, full-width parentheses and mathematical signs belong to the symbol font and all else to the main one.
// Every line feed follows a run, an empty one if need be, so that blank lines keep their height.
std::vector<TextRun> splitIntoRuns(std::string_view text);

}  // namespace qm::object
