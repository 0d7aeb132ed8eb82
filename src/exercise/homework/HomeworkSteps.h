#pragma once

#include <string>
#include <vector>

#include "base/Json.h"

// What the homework screens read from a homework and its "steps".
namespace qm::homework {

enum class Status { Open = 0, Finished = 1, Expired = 2 };
enum class Answer { None = 0, Right = 1, Wrong = 2 };

inline Status statusOf(const Json& homework) {
    return static_cast<Status>(homework["status"].asInt());
}
// It can no longer be worked on.
inline bool isClosed(const Json& homework) {
    return statusOf(homework) > Status::Open;
}
inline bool isStarted(const Json& homework) {
    return homework["started"].asInt() > 0;
}

inline bool isQuestion(const Json& step) {
    return step["type"] == "question";
}
inline bool isVideo(const Json& step) {
    return step["type"] == "video";
}
inline bool isFinished(const Json& step) {
    return step["finished"].asInt() > 0;
}
inline Answer answerOf(const Json& step) {
    return static_cast<Answer>(step["status"].asInt());
}

// A run of consecutive steps with the same "group".
struct Section {
    std::string name{};
    int videos = 0;
    std::vector<Answer> answers{};

    // "2个视频  3道题"
    std::string countText() const;
};

// At least one: a homework without steps has an empty one.
std::vector<Section> sectionsOf(const Json& steps);

bool areAllFinished(const Json& steps);
// The first unfinished step after `current`, or else before it. Without one, simply the step that follows, or 0.
int getHomeworkNextIndex(const Json& steps, int current);

// The "data" with which ExplainPanel explains the questions among the steps.
Json explanationData(const Json& steps);

}  // namespace qm::homework
