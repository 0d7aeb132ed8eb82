#pragma once

#include "base/Json.h"
#include "engine/scene/Put.h"

namespace qm {

class Sprite;
class VPanel;

// Celebrates a check-in on the daily task panel, after `wait` seconds: the stamp falls, the gem flies to the menu, the
// progress grows from where the record `before` had it, and an envelope that was earned opens. The gem flies only when
// `menuHoldsGems`: the panel's own check-in held the menu's numbers back for it. A check-in made elsewhere brought its
// gems to the menu at once.
void playCheckInShow(VPanel* panel, Node* frame, const Json& before, float wait, bool menuHoldsGems);

// The task's envelope while it cannot be opened.
Placement<Sprite> putShutEnvelope();
void openTaskEnvelope();

}  // namespace qm
