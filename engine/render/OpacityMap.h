#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"

namespace qm {

// Where a picture is wholly clear and where wholly opaque, in blocks of a few pixels.
class OpacityMap {
public:
    enum class Opacity : std::uint8_t { Clear = 1, Opaque = 2, Mixed = Clear | Opaque };

    explicit OpacityMap(const Image& image);

    // Of all the pixels that smooth sampling reads between two corners, given as fractions of the picture.
    Opacity between(Vec2 corner, Vec2 opposite) const;

private:
    int width_;
    int height_;
    int columns_;
    std::vector<std::uint8_t> blocks_;
};

}  // namespace qm
