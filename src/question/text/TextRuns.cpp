#include "question/text/TextRuns.h"

#include <algorithm>

#include "question/text/TextTools.h"

namespace qm::object {
namespace {

constexpr std::string_view kOtherSymbols[] = {"（", "）", "⫋", "⫌", "⫅", "⫆", "±", "×", "÷", "·", "°", "′", kDotAbove};

bool isSymbol(std::string_view character) {
    const auto within = [character](std::string_view first, std::string_view last) {
        return character >= first && character <= last;
    };
    const bool isGreek = within("\u0384", "\u03FA");
    const bool isArrowOrOperator = within("\u2190", "\u22FF");  // − ≤ ∈ ∁ ⊂ ⊆ ⊊ and their kin
    return character.size() == 1 || isGreek || isArrowOrOperator || std::ranges::count(kOtherSymbols, character) > 0;
}

std::string_view characterAt(std::string_view text, std::size_t at) {
    const std::size_t limit = std::min(text.size(), at + sequenceLength(text[at]));
    std::size_t end = at + 1;
    while (end < limit && isContinuationByte(text[end])) ++end;
    return text.substr(at, end - at);
}

}  // namespace

std::vector<TextRun> splitIntoRuns(std::string_view text) {
    using enum TextRun::Kind;
    std::vector<TextRun> runs;
    TextRun::Kind kind = Main;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view character = characterAt(text, at);
        if (character == "\n") {
            runs.push_back({kind, text.substr(start, at - start)});
            runs.push_back({Newline, {}});
            kind = Main;
            start = at + 1;
        } else {
            const TextRun::Kind next = isSymbol(character) ? Symbol : Main;
            if (next != kind && at > start) {
                runs.push_back({kind, text.substr(start, at - start)});
                start = at;
            }
            kind = next;
        }
        at += character.size();
    }
    if (start < text.size()) runs.push_back({kind, text.substr(start)});
    return runs;
}

}  // namespace qm::object
