#pragma once

#include <cstdint>
#include <span>

#include "engine/render/Image.h"

// How a camera says that its picture is to be turned: the orientation of EXIF, which most phones write rather than
// turning the pixels themselves.
namespace qm::decode {

// The orientation in EXIF data from its TIFF header on, 1 to 8; 1 (as stored) when there is none or it is damaged.
int exifOrientation(std::span<const std::uint8_t> tiff);
// Whether the orientation swaps the picture's sides.
inline bool swapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}
// The picture turned upright.
Image turnUpright(Image stored, int orientation);

}  // namespace qm::decode
