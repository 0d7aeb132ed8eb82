// The thumb-ups that pupils give one another.

#include "demo/service/Subjects.h"

namespace qm::demo {

void addThumbUps(Subjects& subjects) {
    subjects.read("thumbup_logs", [](Call& call) { call.answer(call.state("thumbup_logs", Json::array())); });
}

}  // namespace qm::demo
