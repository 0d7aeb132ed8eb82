#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/render/Image.h"

// What the decoders of every kind share: reading numbers and tags from a file's bytes, and what a header declares.
namespace qm::decode {

inline std::uint32_t numberAt(std::span<const std::uint8_t> bytes, std::size_t at, int size, bool bigEndian) {
    std::uint32_t number = 0;
    for (int index = 0; index < size && at + index < bytes.size(); ++index) {
        const std::uint32_t byte = bytes[at + index];
        number |= bigEndian ? byte << 8 * (size - 1 - index) : byte << 8 * index;
    }
    return number;
}

inline bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
    const auto same = [](char wanted, std::uint8_t byte) { return static_cast<std::uint8_t>(wanted) == byte; };
    return bytes.size() >= at + text.size() && std::equal(text.begin(), text.end(), bytes.begin() + at, same);
}

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0;
    // The fewest bytes of file that could hold that many pixels; a shorter file is damaged.
    std::uint64_t leastFile = 0;
    // What its decoder holds besides the picture that it makes: a few rows of the file's picture for most, which
    // count as nothing, all of it for some, and a progressive JPEG's coefficients.
    std::int64_t workBytes = 0;
    // Whether the decoder makes the picture at a scale of eighths of its sides (JPEG), or every pixel of it.
    bool scalesInEighths = false;
    // How the stored picture is turned to be upright, as EXIF numbers it: 1 as it is stored, 2 mirrored, 3 turned
    // half round, 4 flipped, 5 mirrored across its diagonal, 6 turned a quarter clockwise, 7 mirrored across its other
    // diagonal, 8 turned a quarter anticlockwise.
    int orientation = 1;
    // False for a kind of its format that is not decoded here.
    bool readable = true;
};

// What a decoder is asked, and why it gave nothing.
struct Request {
    std::span<const std::uint8_t> bytes;
    Header header;
    // In the file's own orientation.
    Image::Shown shown;
    const std::atomic<bool>* cancelled = nullptr;
    Image::Refusal refusal = Image::Refusal::Damaged;

    bool isCancelled() const { return cancelled && cancelled->load(std::memory_order_relaxed); }
    // Gives nothing, for that reason.
    Image refuse(Image::Refusal why) {
        refusal = why;
        return {};
    }
};

}  // namespace qm::decode
