#pragma once

#include <string>

#include "engine/scene/Node.h"

// How the box of a training opens, in the header and on the result.
namespace qm {

// Rattles a sprite about its resting angle, waits, and plays the six frames of a pattern such as "ts_box%d.png".
ActionPtr shakeBoxOpen(const std::string& framePattern, float restAngle, float wait);

// The flash and the sparks as the lid flies up.
void addBoxBurst(Node* parent, Vec2 at, float sparkScale, int z = 0);

}  // namespace qm
