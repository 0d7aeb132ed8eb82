#pragma once

#include <string>

namespace qm {

inline constexpr double kFullSpeechScore = 5;

/// The result of a speech evaluation, as an evaluator words it.
inline std::string speechResultXml(double totalScore) {
    return R"(<xml_result><read_word lan="en"><rec_paper><read_word except_info="0" total_score=")" +
           std::to_string(totalScore) + R"("/></rec_paper></read_word></xml_result>)";
}

}  // namespace qm
