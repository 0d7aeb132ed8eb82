#pragma once

#include <functional>

#include "engine/render/Texture.h"

namespace qm {

// A round white picture, `side` pixels square (a power of two). `alphaAt` is given each pixel's distance
// from the centre, in pixels; its answer is clamped to 0..1.
RefPtr<Texture> makeDisc(int side, const std::function<float(float distance)>& alphaAt);

}  // namespace qm
