#include "engine/render/decode/Png.h"

#include <spng.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "engine/render/QuickPng.h"
#include "engine/render/decode/Shrinker.h"

namespace qm::decode {
namespace {

using PngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

// What the decoder reads of a PNG: its signature and the chunks that make its picture, each whole so that its
// checksum holds. The other ancillary chunks (text, a colour profile, an editor's history) are passed by, so that a
// photo with megabytes of them still shows and text that inflates a thousand times costs nothing.
class PngPictureStream {
public:
    explicit PngPictureStream(std::span<const std::uint8_t> bytes) {
        constexpr std::size_t kSignature = 8, kChunkFrame = 12;
        std::size_t at = std::min(kSignature, bytes.size());
        keep(bytes, 0, at);
        while (bytes.size() - at >= kChunkFrame) {
            const std::size_t length = numberAt(bytes, at, 4, true);
            // A chunk that runs past the end goes to the decoder as it is, to be refused there.
            if (length > bytes.size() - at - kChunkFrame) break;
            const bool ancillary = (bytes[at + 4] & 0x20) != 0;
            if (!ancillary || startsWith(bytes, at + 4, "tRNS")) keep(bytes, at, length + kChunkFrame);
            at += length + kChunkFrame;
        }
        keep(bytes, at, bytes.size() - at);
    }

    static int read(spng_ctx*, void* user, void* destination, std::size_t length) {
        auto& stream = *static_cast<PngPictureStream*>(user);
        auto* to = static_cast<std::uint8_t*>(destination);
        while (length > 0) {
            if (stream.part_ == stream.parts_.size()) return SPNG_IO_EOF;
            const std::span<const std::uint8_t> part = stream.parts_[stream.part_].subspan(stream.at_);
            const std::size_t taken = std::min(length, part.size());
            std::copy_n(part.data(), taken, to);
            to += taken;
            length -= taken;
            stream.at_ += taken;
            if (stream.at_ == stream.parts_[stream.part_].size()) ++stream.part_, stream.at_ = 0;
        }
        return 0;
    }

private:
    // Chunks that follow each other in the file are one part.
    void keep(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length) {
        if (!parts_.empty() && parts_.back().data() + parts_.back().size() == bytes.data() + at) {
            parts_.back() = {parts_.back().data(), parts_.back().size() + length};
        } else {
            parts_.push_back(bytes.subspan(at, length));
        }
    }

    std::vector<std::span<const std::uint8_t>> parts_;
    std::size_t part_ = 0;
    std::size_t at_ = 0;
};

}  // namespace

Header pngHeader(std::span<const std::uint8_t> bytes) {
    Header header{numberAt(bytes, 16, 4, true), numberAt(bytes, 20, 4, true)};
    // Its passes fill the picture all over, so an interlaced one is kept whole.
    if (numberAt(bytes, 28, 1, true) != 0) header.workBytes = 4 * header.width * header.height;
    constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    const int colorType = numberAt(bytes, 25, 1, true);
    const std::uint64_t bits = numberAt(bytes, 24, 1, true) * (colorType < 7 ? kChannels[colorType] : 0);
    // Left to the decoder to refuse, and one that makes too many pixels is refused before its data is looked at.
    if (!bits || !Image::fits(header.width, header.height)) return header;
    if (!pngDataCanFill(bytes, header.width * header.height * bits / 8)) header.leastFile = UINT64_MAX;
    return header;
}

Image decodePng(Request& request) {
    const std::span<const std::uint8_t> bytes = request.bytes;
    const PngContext context(spng_ctx_new(0), spng_ctx_free);
    PngPictureStream stream(bytes);
    spng_ihdr header{};
    // The sides were judged from the header already; these are the largest that the format allows.
    constexpr std::uint32_t kLargestSide = INT32_MAX;
    if (!context || spng_set_image_limits(context.get(), kLargestSide, kLargestSide) ||
        // No chunk that it reads can be larger than the file, nor all that it keeps of them; and the decoder
        // refuses a cache smaller than the largest chunk.
        spng_set_chunk_limits(context.get(), bytes.size(), bytes.size()) ||
        spng_set_png_stream(context.get(), PngPictureStream::read, &stream) || spng_get_ihdr(context.get(), &header))
        return {};
    if (header.width != request.header.width || header.height != request.header.height) return {};
    const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    Target target(width, height, request.shown);
    Shrinker shrinker(width, height, target.image);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const auto add = [&](std::uint8_t* row) {
        premultiply(row, width);
        shrinker.add(row);
    };
    if (header.interlace_method != SPNG_INTERLACE_NONE) {
        std::vector<std::uint8_t> whole(rowBytes * height);
        if (spng_decode_image(context.get(), whole.data(), whole.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) return {};
        for (int y = 0; y < height; ++y) add(whole.data() + rowBytes * y);
        return shrinker.finish() ? std::move(target.image) : Image();
    }
    if (spng_decode_image(context.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE))
        return {};
    std::vector<std::uint8_t> row(rowBytes);
    for (int status = 0; status != SPNG_EOI;) {
        if (request.isCancelled()) return request.refuse(Image::Refusal::Cancelled);
        status = spng_decode_row(context.get(), row.data(), row.size());
        if (status != 0 && status != SPNG_EOI) return {};
        add(row.data());
    }
    return shrinker.finish() ? std::move(target.image) : Image();
}

}  // namespace qm::decode
