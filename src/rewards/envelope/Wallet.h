#pragma once

#include "data/Callbacks.h"
#include "engine/core/Ref.h"

namespace qm {

class Node;
class VSceneBase;

// Asks the service to send the wallet's balance to WeChat, showing `waiting` on the screen meanwhile. It does nothing
// while an earlier withdrawal is under way, whichever screen began that. If the screen has gone by the time of the
// answer, the answer is toasted in place of calling `done`.
void withdraw(VSceneBase* screen, RefPtr<Node> waiting, ActCallback done);

// Yuan as whole cents, rounded: 0.29 is 29.
int toCents(double yuan);

}  // namespace qm
