#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/PixelAllocator.h"

namespace qm {

struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t, PixelAllocator<std::uint8_t>> bytes;  // rows from the top; not premultiplied
};

// Decodes the kind of PNG that sheets are, 8-bit RGBA without interlacing, several times as fast as the general
// decoder and in half the memory. Nothing for any other file, a damaged one, or one with a side over `maxSide`.
std::optional<RgbaPixels> decodeQuickPng(std::span<const std::uint8_t> file, int maxSide);

// Whether a PNG's data chunks, inflated, could fill `rawSize` bytes. A deflate stream grows at most about a
// thousandfold, so a file that declares a large picture and brings little data is known to be damaged before
// anything the size of the picture is allocated.
bool pngDataCanFill(std::span<const std::uint8_t> file, std::size_t rawSize);

}  // namespace qm
