/*
 * Groups, searches and repacks a homework's steps for the screens, without changing them.
 */
#include "exercise/homework/HomeworkSteps.h"

#include <algorithm>

#include "base/Text.h"

namespace qm::homework {

std::string Section::countText() const {
    const std::string questions = format("%d道题", static_cast<int>(answers.size()));
    return videos > 0 ? format("%d个视频  %s", videos, questions) : questions;
}

std::vector<Section> sectionsOf(const Json& steps) {
    // Opening the first section beforehand keeps back() valid in the loop. Only neighbours are
    // joined: the groups A, A, B, A give three sections.
    std::vector<Section> sections{{.name = steps[0]["group"].asString()}};
    for (const Json& step : steps.elements()) {
        if (step["group"].view() != sections.back().name) sections.push_back({.name = step["group"].asString()});
        if (isVideo(step)) ++sections.back().videos;
        if (isQuestion(step)) sections.back().answers.push_back(answerOf(step));
    }
    return sections;
}

bool areAllFinished(const Json& steps) {
    // True for an empty list as well.
    return std::ranges::all_of(steps.elements(), isFinished);
}

int getHomeworkNextIndex(const Json& steps, int current) {
    const int count = static_cast<int>(steps.elements().size());
    for (int distance = 1; distance <= count; ++distance) {
        // Goes once round the list: with 4 steps and current 2 it tries 3, 0, 1 and passes over 2
        // itself. An empty list never gets here, so count is not 0 in the division.
        const int index = (current + distance) % count;
        if (index != current && !isFinished(steps[index])) return index;
    }
    return current + 1 < count ? current + 1 : 0;
}

Json explanationData(const Json& steps) {
    Json questions = Json::array();
    Json logs = Json::array();
    for (const Json& step : steps.elements()) {
        if (!isQuestion(step)) continue;
        // Both arrays grow together, so a question and its log share the same index.
        questions.PushBack(step["data"]);
        logs.PushBack({{"id", step["data"]["id"].asInt()},
                       {"duration", step["duration"].asInt()},
                       {"answer", step["answer"]},
                       {"is_right", answerOf(step) == Answer::Right ? 1 : 0}});
    }
    return {{"questions", std::move(questions)}, {"logs", std::move(logs)}};
}

}  // namespace qm::homework
