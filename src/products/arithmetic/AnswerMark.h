#pragma once

#include "engine/scene/Node.h"

namespace qm::adventure {

/// Sounds and shows the verdict on an answer, and clears it away again. `run` is the number of right answers in a row:
/// 0 gets a cross, 1 and 2 a tick, and longer runs a badge that grows grander at 6 and at 9.
void playAnswerMark(Node* parent, Vec2 position, int run);

}  // namespace qm::adventure
