#pragma once

#include <algorithm>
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
    // Whether its decoder keeps the whole picture of the file while it decodes, not a few rows.
    bool keepsWhole = false;
};

inline bool holds(const Header& header, std::span<const std::uint8_t> bytes) {
    return Image::fits(header.width, header.height) && header.leastFile <= bytes.size();
}

}  // namespace qm::decode
