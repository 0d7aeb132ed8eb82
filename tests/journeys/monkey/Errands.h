#pragma once

#include <string>
#include <vector>

namespace qm::test {

// In place of a tap: answers questions for as long as there are any.
inline constexpr const char* kAnswerAll = "(answers)";

// A way into some corner of the app.
struct Errand {
    // What to tap after the start, as far as it can be found.
    std::vector<std::string> taps;
    // JSON whose members replace those sections of the pupil's state in the service.
    const char* account = "{}";
    bool signedIn = true;
};

// Neighbours differ, so that a short run gets about. QM_ERRAND keeps only those with a tap that contains it.
std::vector<Errand> errands();

}  // namespace qm::test
