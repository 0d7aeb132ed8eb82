/*
 * Decodes one fixed layout of PNG: it compares the header bytes, joins the compressed chunks,
 * inflates them in one call and undoes the row filters a whole pixel at a time. The buffer that is
 * inflated into becomes the picture itself, so rows are shifted and unfiltered in place, from the
 * top down, each relying on the finished row above.
 */
#include "engine/render/QuickPng.h"

#include <libdeflate.h>
#include <sys/mman.h>

#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace qm {
namespace {

using namespace std::string_view_literals;

// The `sv` literal keeps its full length despite the zeros inside. The four bytes before IHDR are
// that chunk's length, 13.
constexpr auto kOpening = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"sv;
// After the width and the height: 8 bits, RGBA, the one compression and filter method, no interlacing.
constexpr auto kFormat = "\x08\x06\0\0\0"sv;
// Signature, length and type take 8 + 4 + 4 = 16 bytes, then come two sides of 4 bytes, 5 bytes of
// format and a checksum of 4, which ends at 33.
constexpr std::size_t kWidthAt = 16, kHeightAt = 20, kFormatAt = 24, kSecondChunkAt = 33;
// A chunk's length, type and checksum.
constexpr std::size_t kChunkFrame = 12;
// Two bits of deflate can stand for 258 bytes.
constexpr std::size_t kMostInflation = 1032;

// The order is that of PNG's filter bytes, 0 to 4, with which `unfilterRow` compares them
// directly.
enum Filter { kNone, kSub, kUp, kAverage, kPaeth };

// Its four bytes, in the order of memory.
using Pixel = std::uint32_t;
// A pixel's channels, with room to calculate.
using Channels = std::int16_t __attribute__((vector_size(8)));

constexpr Pixel kLowBits = 0x7F7F7F7F;

// Most significant byte first: 00 00 01 02 gives 258.
std::size_t numberAt(std::string_view bytes, std::size_t at) {
    std::size_t number = 0;
    for (const unsigned char byte : bytes.substr(at, 4)) number = number << 8 | byte;
    return number;
}

std::string_view asText(std::span<const std::uint8_t> file) {
    return {reinterpret_cast<const char*>(file.data()), file.size()};
}

// Calls `use` with the contents of each data chunk.
void forEachDataChunk(std::string_view chunks, auto use) {
    while (chunks.size() >= kChunkFrame) {
        const std::size_t length = numberAt(chunks, 0);
        // The loop condition keeps this subtraction from wrapping, and no sum with a huge `length`
        // is formed. A chunk that is cut short ends the walk.
        if (length > chunks.size() - kChunkFrame) break;
        if (chunks.substr(4, 4) == "IDAT") use(chunks.substr(8, length));
        chunks.remove_prefix(length + kChunkFrame);
    }
}

std::string joinDataChunks(std::string_view chunks) {
    std::string data;
    data.reserve(chunks.size());
    forEachDataChunk(chunks, [&](std::string_view chunk) { data += chunk; });
    return data;
}

// Touching a sheet's worth of small pages for the first time would take longer than decoding into them.
std::vector<std::uint8_t, PixelAllocator<std::uint8_t>> allocate(std::size_t size) {
    constexpr std::size_t kHugePage = 2 << 20;
    std::vector<std::uint8_t, PixelAllocator<std::uint8_t>> bytes;
    // Reserving gives the address without filling the block. The advice has to come before
    // `resize`, whose zeros are the first touch of the pages. `std::align` returns null when no
    // whole aligned huge page fits, and then no advice is given.
    bytes.reserve(size);
    void* start = bytes.data();
    if (std::size_t room = size; std::align(kHugePage, kHugePage, start, room))
        madvise(start, room - room % kHugePage, MADV_HUGEPAGE);
    bytes.resize(size);
    return bytes;
}

bool inflate(std::string_view data, std::span<std::uint8_t> out) {
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    // With null for the actual size, libdeflate succeeds only if the stream fills `out` exactly,
    // so too little data fails as well as too much.
    return inflater && libdeflate_zlib_decompress(inflater.get(), data.data(), data.size(), out.data(), out.size(),
                                                  nullptr) == LIBDEFLATE_SUCCESS;
}

Pixel load(const std::uint8_t* bytes) {
    Pixel pixel;
    std::memcpy(&pixel, bytes, sizeof pixel);
    return pixel;
}

// These two work on each byte by itself.
Pixel sum(Pixel a, Pixel b) {
    // Adding without the top bits keeps a carry from reaching the next byte; the exclusive or then
    // puts the top bits in. 0xFF + 0x01 gives 0x80, then 0x00, as PNG's sums modulo 256 require.
    return ((a & kLowBits) + (b & kLowBits)) ^ ((a ^ b) & ~kLowBits);
}

Pixel average(Pixel a, Pixel b) {
    // The shared bits plus half of the differing ones, rounded down: 5 and 8 give 0 + 6. The mask
    // drops the bit shifted in from the neighbouring byte.
    return (a & b) + ((a ^ b) >> 1 & kLowBits);
}

Channels spread(std::uint64_t pixel) {
    // The lanes hold bytes 0, 2, 1 and 3 in that order, which does no harm as `gather` puts them
    // back.
    return std::bit_cast<Channels>((pixel | pixel << 24) & 0x00FF00FF00FF00FF);
}

Pixel gather(Channels channels) {
    const auto bits = std::bit_cast<std::uint64_t>(channels);
    return static_cast<Pixel>(bits | bits >> 24);
}

inline Pixel paeth(Pixel left, Pixel up, Pixel upLeft) {
    // Most of a sheet is flat in one direction.
    if (up == upLeft) return left;
    // Here the distance to `up` is 0 and that to `left` is not, so `up` wins without the
    // arithmetic below.
    if (left == upLeft) return up;
    const auto size = [](Channels value) { return value > -value ? value : -value; };
    const Channels a = spread(left), b = spread(up), c = spread(upLeft);
    // Distances from left + up - upLeft to each neighbour. For 10, 20 and 14 the estimate is 16
    // and the distances are 6, 4 and 2, so 14 is chosen. Ties go to left, then up, as PNG demands.
    const Channels offA = size(b - c), offB = size(a - c), offC = size(a + b - 2 * c);
    return gather((offA <= offB) & (offA <= offC) ? a : offB <= offC ? b : c);
}

void unfilter(std::uint8_t* row, const std::uint8_t* above, std::size_t size, auto predict) {
    Pixel left = 0, upLeft = 0;
    for (std::size_t at = 0; at < size; at += sizeof(Pixel)) {
        const Pixel up = load(above + at);
        left = sum(load(row + at), predict(left, up, upLeft));
        upLeft = up;
        std::memcpy(row + at, &left, sizeof left);
    }
}

bool unfilterRow(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t size) {
    if (filter == kSub) unfilter(row, above, size, [](Pixel left, Pixel, Pixel) { return left; });
    if (filter == kUp) unfilter(row, above, size, [](Pixel, Pixel up, Pixel) { return up; });
    if (filter == kAverage) unfilter(row, above, size, [](Pixel left, Pixel up, Pixel) { return average(left, up); });
    if (filter == kPaeth) unfilter(row, above, size, [](auto... neighbours) { return paeth(neighbours...); });
    // Filter 0 matches no line above and leaves the row as it is; a byte over 4 is no PNG filter
    // and fails the picture.
    return filter <= kPaeth;
}

}  // namespace

bool pngDataCanFill(std::span<const std::uint8_t> file, std::size_t rawSize) {
    const std::string_view bytes = asText(file);
    if (bytes.size() < kSecondChunkAt) return false;
    std::size_t data = 0;
    forEachDataChunk(bytes.substr(kSecondChunkAt), [&](std::string_view chunk) { data += chunk.size(); });
    // Dividing avoids a product that could overflow, and rounding down only makes the test more
    // lenient.
    return rawSize / kMostInflation <= data;
}

std::optional<RgbaPixels> decodeQuickPng(std::span<const std::uint8_t> file, int maxSide) {
    const std::string_view bytes = asText(file);
    if (bytes.size() < kSecondChunkAt || !bytes.starts_with(kOpening) || !bytes.substr(kFormatAt).starts_with(kFormat))
        return std::nullopt;
    const std::size_t width = numberAt(bytes, kWidthAt), height = numberAt(bytes, kHeightAt);
    if (std::min(width, height) == 0 || std::max(width, height) > static_cast<std::size_t>(maxSide))
        return std::nullopt;

    // Each row arrives behind a byte that names its filter, and is moved up over those bytes.
    const std::size_t rowSize = width * sizeof(Pixel);
    const std::string data = joinDataChunks(bytes.substr(kSecondChunkAt));
    if ((rowSize + 1) * height / kMostInflation > data.size()) return std::nullopt;
    auto pixels = allocate((rowSize + 1) * height);
    if (!inflate(data, pixels)) return std::nullopt;
    const std::vector<std::uint8_t> blankRow(rowSize);
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = &pixels[y * rowSize];
        // Row y's filter byte lies at y * (rowSize + 1), which is `row[y]`. It is read first
        // because the move may overwrite it. With rows of 4 bytes and y = 2, the filter is at 10
        // and bytes 11 to 14 move to 8 to 11, so the ranges can overlap, but the next row's filter
        // at 15 is untouched.
        const int filter = row[y];
        std::memmove(row, row + y + 1, rowSize);
        // PNG takes the row above the first one as zeros.
        if (!unfilterRow(filter, row, y == 0 ? blankRow.data() : row - rowSize, rowSize)) return std::nullopt;
    }
    pixels.resize(rowSize * height);
    return RgbaPixels{static_cast<int>(width), static_cast<int>(height), std::move(pixels)};
}

}  // namespace qm
