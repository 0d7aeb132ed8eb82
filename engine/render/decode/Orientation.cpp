/*
 * Finds the orientation number in EXIF data and rearranges a picture's pixels to match it. Damaged
 * data yields 1, and turnUpright hands back a picture unchanged for 1 or any number outside 1 to
 * 8, so the result of the first can go straight into the second.
 */
#include "engine/render/decode/Orientation.h"

#include <algorithm>

#include "engine/render/decode/Bytes.h"

namespace qm::decode {
namespace {

constexpr std::uint32_t kOrientationTag = 0x0112;
constexpr std::uint32_t kShort = 3;
constexpr std::size_t kEntryBytes = 12;

}  // namespace

int exifOrientation(std::span<const std::uint8_t> tiff) {
    const bool bigEndian = startsWith(tiff, 0, "MM");
    if (!bigEndian && !startsWith(tiff, 0, "II")) return 1;
    const auto number = [&](std::size_t at, int size) { return numberAt(tiff, at, size, bigEndian); };
    if (number(2, 2) != 42) return 1;
    // The first directory, where cameras put it; its entries are in the order of their tags.
    const std::size_t directory = number(4, 4);
    if (directory + 2 > tiff.size()) return 1;
    const std::size_t entries = number(directory, 2);
    for (std::size_t index = 0; index < entries; ++index) {
        const std::size_t entry = directory + 2 + index * kEntryBytes;
        // The entry count comes from the file, so each entry is checked to lie whole within the
        // data before it is read.
        if (entry + kEntryBytes > tiff.size()) return 1;
        if (number(entry, 2) != kOrientationTag) continue;
        // A short sits in the first two bytes of the entry's four-byte value field in either byte
        // order, so two bytes are read, not four.
        const std::uint32_t value = number(entry + 8, 2);
        return number(entry + 2, 2) == kShort && value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

Image turnUpright(Image stored, int orientation) {
    if (orientation <= 1 || orientation > 8 || stored.isEmpty()) return stored;
    const int width = stored.getWidth(), height = stored.getHeight();
    Image upright = swapsSides(orientation) ? Image(height, width) : Image(width, height);
    // Where the pixel at (x, y) of the upright picture is stored.
    const auto source = [&](int x, int y) -> std::pair<int, int> {
        switch (orientation) {
            case 2: return {width - 1 - x, y};
            case 3: return {width - 1 - x, height - 1 - y};
            case 4: return {x, height - 1 - y};
            case 5: return {y, x};
            // For a stored picture of 4 x 3, the upright one is 3 x 4: its (2, 0) comes from (0,
            // 0) and its (0, 0) from (0, 2), a quarter turn clockwise.
            case 6: return {y, height - 1 - x};
            case 7: return {width - 1 - y, height - 1 - x};
            default: return {width - 1 - y, x};
        }
    };
    for (int y = 0; y < upright.getHeight(); ++y) {
        std::uint8_t* row = upright.row(y);
        for (int x = 0; x < upright.getWidth(); ++x) {
            const auto [fromX, fromY] = source(x, y);
            std::copy_n(stored.row(fromY) + std::size_t{4} * fromX, 4, row + std::size_t{4} * x);
        }
    }
    return upright;
}

}  // namespace qm::decode
