#pragma once

#include <array>

#include "question/Parser.h"

/// How the exercise screens set questions and their explanations.
namespace qm {

inline constexpr Color kPaperInk{162, 151, 100};
inline constexpr Color kSolutionGreen{87, 184, 48};
inline constexpr Color kMistakeRed{255, 85, 70};

inline RefPtr<object::Parser> questionParser(Color color, float width) {
    return object::Parser::create("Arial-BoldMT", "Symbola.ttf", 48, color, width);
}

/// An optional member of a question record, and the picture that heads it.
struct ExplanationSection {
    const char* member;
    const char* heading;
};

/// From the top down.
inline constexpr std::array<ExplanationSection, 3> kExplanationSections{
    {{"analyze", "expp_analyze.png"}, {"detail", "expp_brief.png"}, {"comment", "expp_comment.png"}}};

}  // namespace qm
