#pragma once

#include <vector>

#include "engine/render/DrawList.h"

namespace qm {

// A few boxes, none overlapping, outside which the two lists paint the same pixels. Most frames change
// little, and without a GPU every pixel painted counts.
std::vector<PixelBox> damagedAreas(const DrawList& before, const DrawList& after);

}  // namespace qm
