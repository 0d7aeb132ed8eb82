#pragma once

#include <optional>
#include <string>

// From the evaluator's result to the score that the pupil sees.
namespace qm {

struct SpeechResult {
    // 0 to 5.
    float totalScore = 0;
    int exceptInfo = 0;
    std::optional<std::string> content{};
};

// Reads the last score element of the result's XML; without one the score is 0. Nothing when the text is not XML.
std::optional<SpeechResult> parseResult(const std::string& xml);

// 0 to 100. A single sound is hard to evaluate, so it is marked leniently and never below 80.
int scoreOfReading(double totalScore, bool isSound);

struct ScoreBand {
    int lowest;
    const char* praise;
    // Null when the score is not shown.
    const char* font;
};

const ScoreBand& bandOf(int score);

}  // namespace qm
