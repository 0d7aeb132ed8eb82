#pragma once

#include "base/Json.h"
#include "engine/scene/Node.h"

// What the stage dialog and the task dialog are both made of.
namespace qm {

inline constexpr Color kStageDialogInk{131, 70, 36};

// The empty box with its title plate, named "container", popping in. Its children use screen coordinates.
Node* addStageDialogBox(Node* root);

// The page "tab2": a card for each of the stage's extra goals. The title stands that far above the screen's middle.
Node* addGoalPage(Node* box, const Json& stage, float titleOffset);

}  // namespace qm
