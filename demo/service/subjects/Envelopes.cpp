// Red envelopes and the wallet.

#include "demo/service/Subjects.h"

namespace qm::demo {

void addEnvelopes(Subjects& subjects) {
    subjects.read("pocket", [](Call& call) { call.answer(call.state("pocket", {{"remains", 0}})); });
}

}  // namespace qm::demo
