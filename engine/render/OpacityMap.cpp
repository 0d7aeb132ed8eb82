/*
 * Sums up a picture's alpha in one byte per block, so that an area can be judged without reading
 * its pixels again. The bits for clear and opaque are joined by OR, so a block or an area that has
 * both comes out as mixed. The constructor reads the image once and keeps no hold on it.
 */
#include "engine/render/OpacityMap.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace qm {
namespace {

using Opacity = OpacityMap::Opacity;

constexpr int kBlock = 8;
// Built from bytes in memory order, so the mask falls on alpha whatever the machine's byte order.
constexpr auto kAlphaBits = std::bit_cast<std::uint32_t>(std::array<std::uint8_t, 4>{0, 0, 0, 255});

// Clear asks for four zero bytes in every pixel: one with colour but no alpha still adds light,
// and counts as mixed.
Opacity opacityOf(const std::uint8_t* pixels, int count) {
    std::uint32_t some = 0, all = kAlphaBits;
    for (int i = 0; i < count; ++i) {
        std::uint32_t pixel;
        std::memcpy(&pixel, pixels + i * 4, 4);
        some |= pixel;
        all &= pixel;
    }
    return some == 0 ? Opacity::Clear : all == kAlphaBits ? Opacity::Opaque : Opacity::Mixed;
}

// The first and the last block along one side.
std::pair<int, int> blocksBetween(float a, float b, int side) {
    // Smooth sampling reads half a pixel further out. On a side of 64, 0.25 to 0.5 becomes 15.5 to
    // 32.5, so blocks 1 to 4.
    const auto block = [side](float pixel) { return static_cast<int>(std::clamp(pixel, 0.f, side - 1.f)) / kBlock; };
    return {block(std::min(a, b) * side - 0.5f), block(std::max(a, b) * side + 0.5f)};
}

}  // namespace

OpacityMap::OpacityMap(const Image& image)
    : width_(image.getWidth()),
      height_(image.getHeight()),
      columns_((width_ + kBlock - 1) / kBlock),
      blocks_(columns_ * ((height_ + kBlock - 1) / kBlock)) {
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* block = &blocks_[y / kBlock * columns_];
        const std::uint8_t* pixels = image.row(y);
        int left = width_;
        for (; left >= kBlock; left -= kBlock, pixels += kBlock * 4) {
            *block++ |= static_cast<std::uint8_t>(opacityOf(pixels, kBlock));
        }
        // The last column may be narrower: a width of 20 makes three columns, the last of 4
        // pixels.
        if (left > 0) *block |= static_cast<std::uint8_t>(opacityOf(pixels, left));
    }
}

Opacity OpacityMap::between(Vec2 corner, Vec2 opposite) const {
    const auto [left, right] = blocksBetween(corner.x, opposite.x, width_);
    const auto [top, bottom] = blocksBetween(corner.y, opposite.y, height_);
    std::uint8_t found = 0;
    for (int row = top; row <= bottom && Opacity{found} != Opacity::Mixed; ++row) {
        for (int column = left; column <= right; ++column) found |= blocks_[row * columns_ + column];
    }
    return Opacity{found};
}

}  // namespace qm
