#pragma once

#include <functional>
#include <span>

#include "engine/render/DrawList.h"
#include "engine/render/OpacityMap.h"

namespace qm {

// Null when nothing is known of the texture.
using OpacityLookup = std::function<const OpacityMap*(const Texture&)>;

// A list that gives the same picture inside `areas` from fewer pixels: what lies behind something opaque is cut
// away, and so are the clear parts of large pictures.
DrawList withoutOverdraw(const DrawList& list, std::span<const PixelBox> areas, const OpacityLookup& opacityOf);

}  // namespace qm
