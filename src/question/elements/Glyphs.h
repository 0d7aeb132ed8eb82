#pragma once

#include "engine/text/Label.h"

namespace qm::object {

// Stretches and places a label so that its ink, rather than its line box, fills `box` in its parent's space. Signs
// that grow with their content meet their strokes this way in any font.
void fitInk(Label& glyph, const Rect& box);

}  // namespace qm::object
