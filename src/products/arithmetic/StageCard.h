#pragma once

#include <string>

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {
class Magician;
class VButton;
}  // namespace qm

/// The cards of the adventure's map, which its style file draws.
namespace qm::adventure {

/// The card for the position `index` (from 0) on its page; null when the style has none. `before` is the stage as the
/// pupil last saw it, or null: the card then plays the change, with what flies off it drawn on `screen`.
RefPtr<VButton> buildStageCard(Magician& style, const Json& stage, const Json& before, int index, Node* screen);

/// The call for attention of the stage to play next.
void beckon(Node* card);

/// Moves the card to its place from beyond the right edge, which is at `edgeX` on its page. The card may be null.
void flyIn(Node* card, float edgeX);

}  // namespace qm::adventure
