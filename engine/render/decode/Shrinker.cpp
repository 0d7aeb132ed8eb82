/*
 * Maps each source column to the result column that sums it, and scales colour by alpha in place.
 */
#include "engine/render/decode/Shrinker.h"

#include <algorithm>

namespace qm::decode {

Shrinker::Shrinker(int sourceWidth, int sourceHeight, Image& result)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      result_(result),
      columnOf_(static_cast<std::size_t>(sourceWidth)),
      columnCounts_(static_cast<std::size_t>(result.getWidth())),
      sums_(static_cast<std::size_t>(result.getWidth()) * 4) {
    const int width = result.getWidth();
    for (int x = 0; x < sourceWidth; ++x) {
        // With 5 columns into 2, x from 0 to 2 gives 0, and 3 and 4 give 1: counts 3 and 2.
        columnOf_[x] = static_cast<int>(std::int64_t{x} * width / sourceWidth);
        ++columnCounts_[columnOf_[x]];
    }
}

void premultiply(std::uint8_t* pixel, int count) {
    for (; count > 0; --count, pixel += 4) {
        const unsigned alpha = pixel[3];
        if (alpha == 255) continue;
        if (alpha == 0) {
            std::fill_n(pixel, 3, 0);
            continue;
        }
        // Adding 127 rounds to nearest: 200 at alpha 128 becomes 25727 / 255 = 100.
        pixel[0] = (pixel[0] * alpha + 127) / 255;
        pixel[1] = (pixel[1] * alpha + 127) / 255;
        pixel[2] = (pixel[2] * alpha + 127) / 255;
    }
}

}  // namespace qm::decode
