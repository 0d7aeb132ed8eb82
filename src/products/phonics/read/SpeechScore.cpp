/*
 * Turns the evaluator's XML into a mark, the mark into a score, and the score into a band with a
 * sound and a font.
 */
#include "products/phonics/read/SpeechScore.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace qm {
namespace {

constexpr float kFullMarks = 5;

// Keep these from highest to lowest with 0 at the end: bandOf takes the first that fits.
constexpr ScoreBand kBands[]{{90, "pd_perfect.mp3", "fhong_font"},
                             {80, "pd_excellent.mp3", "fhuang_font"},
                             {70, "pd_goodjob.mp3", "flan_font"},
                             {60, "pd_great.mp3", "flv_font"},
                             {0, "pd_keeptrying.mp3", nullptr}};

void readScore(const tinyxml2::XMLElement& element, SpeechResult& result) {
    const float score = element.FloatAttribute("total_score");
    // NaN is caught first, as clamp would let it through.
    result.totalScore = std::isnan(score) ? 0 : std::clamp(score, 0.f, kFullMarks);
    result.exceptInfo = element.IntAttribute("except_info");
    if (const char* content = element.Attribute("content")) result.content = content;
}

// The parser limits the depth.
void readChildren(const tinyxml2::XMLNode& parent, SpeechResult& result) {
    for (auto* element = parent.FirstChildElement(); element; element = element->NextSiblingElement()) {
        const std::string_view name = element->Name();
        // A "read_word" with "lan" is only a wrapper to descend into; one without it holds the
        // score.
        if (name == "read_word" && !element->Attribute("lan")) {
            readScore(*element, result);
        } else if (name == "read_word" || name == "xml_result" || name == "rec_paper") {
            readChildren(*element, result);
        }
    }
}

}  // namespace

std::optional<SpeechResult> parseResult(const std::string& xml) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS || !document.RootElement()) return std::nullopt;
    SpeechResult result;
    readChildren(document, result);
    return result;
}

int scoreOfReading(double totalScore, bool isSound) {
    // The root lifts low marks: 1.25 gives 50 and 5 gives 100. For a sound, 50 is lifted twice
    // more, to 70.7 and then 84.
    const double score = 10 * std::sqrt(20 * totalScore);
    return static_cast<int>(isSound ? std::max(10 * std::sqrt(10 * std::sqrt(score)), 80.0) : score);
}

const ScoreBand& bandOf(int score) {
    // Negative scores count as 0, so the last band always fits and the search never runs off the
    // end.
    return *std::ranges::find_if(kBands, [score](const ScoreBand& band) { return std::max(score, 0) >= band.lowest; });
}

}  // namespace qm
