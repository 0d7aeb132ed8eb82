#include "engine/render/decode/Webp.h"

#include <webp/decode.h>

#include <algorithm>

#include "engine/render/decode/Shrinker.h"

namespace qm::decode {
namespace {

// The lossy kind codes a mode for every block of 16 x 16 pixels at odds that the format fixes, which takes more
// than two bits a block. The lossless kind may fill any number of pixels with one colour in a few bytes, so only
// its sides bound it; and since its decoder keeps the whole picture, the memory for that bounds it too.
constexpr int kLossyWebp = 1;

Header webpFeatures(const WebPBitstreamFeatures& features) {
    Header header{.width = features.width, .height = features.height};
    if (features.format == kLossyWebp) header.leastFile = ((header.width + 15) / 16) * ((header.height + 15) / 16) / 4;
    return header;
}

}  // namespace

// The canvas that the first chunk declares.
Header webpHeader(std::span<const std::uint8_t> bytes) {
    // Either kind may lie behind the extended header; the lossless one keeps the whole picture.
    const auto whole = [](std::int64_t width, std::int64_t height) {
        return Header{.width = width, .height = height, .workBytes = 4 * width * height};
    };
    if (startsWith(bytes, 12, "VP8X"))
        return whole(numberAt(bytes, 24, 3, false) + 1, numberAt(bytes, 27, 3, false) + 1);
    if (startsWith(bytes, 12, "VP8L") && numberAt(bytes, 20, 1, false) == 0x2F) {
        const std::uint32_t sides = numberAt(bytes, 21, 4, false);
        return whole((sides & 0x3FFF) + 1, (sides >> 14 & 0x3FFF) + 1);
    }
    if (startsWith(bytes, 12, "VP8 ") && startsWith(bytes, 23, "\x9D\x01\x2A"))
        return {numberAt(bytes, 26, 2, false) & 0x3FFF, numberAt(bytes, 28, 2, false) & 0x3FFF};
    return {};
}

// Decoded straight into the picture's own pixels, which the decoder premultiplies.
Image decodeWebp(Request& request) {
    const std::span<const std::uint8_t> bytes = request.bytes;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK)
        return {};
    const WebPBitstreamFeatures& features = config.input;
    // An animation is played as such, or not at all.
    if (features.has_animation) return request.refuse(Image::Refusal::NotAPicture);
    const Header found = webpFeatures(features);
    if (found.width != request.header.width || found.height != request.header.height || found.leastFile > bytes.size())
        return {};
    const Image::Shown& shown = request.shown;
    Target target(features.width, features.height, shown);
    Image& image = target.image;
    const std::size_t size = static_cast<std::size_t>(image.getWidth()) * image.getHeight() * 4;
    if (image.getWidth() != features.width || image.getHeight() != features.height) {
        config.options.use_scaling = 1;
        config.options.scaled_width = image.getWidth();
        config.options.scaled_height = image.getHeight();
    }
    config.output.colorspace = MODE_rgbA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA = {image.row(0), image.getWidth() * 4, size};
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) return {};
    return std::move(image);
}

}  // namespace qm::decode
