#include "engine/render/Image.h"

#include <SDL_image.h>
#include <webp/decode.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>

#include "engine/io/Files.h"
#include "engine/render/QuickPng.h"

namespace qm {
namespace {

constexpr int kJpegQuality = 90;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

// Left to itself, SDL_image starts each codec on first use without a lock.
void startCodecs() {
    static std::once_flag started;
    std::call_once(started, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP); });
}

// SDL keeps the text of a thread's last error, and frees it only for the threads that it started itself.
struct SdlThreadData {
    ~SdlThreadData() { SDL_TLSCleanup(); }
};

std::uint32_t numberAt(std::span<const std::uint8_t> bytes, std::size_t at, int size, bool bigEndian) {
    std::uint32_t number = 0;
    for (int index = 0; index < size && at + index < bytes.size(); ++index) {
        const std::uint32_t byte = bytes[at + index];
        number |= bigEndian ? byte << 8 * (size - 1 - index) : byte << 8 * index;
    }
    return number;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
    const auto same = [](char wanted, std::uint8_t byte) { return static_cast<std::uint8_t>(wanted) == byte; };
    return bytes.size() >= at + text.size() && std::equal(text.begin(), text.end(), bytes.begin() + at, same);
}

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0;
    // The fewest bytes of file that could hold that many pixels; a shorter file is damaged.
    std::uint64_t leastFile = 0;
};

Header pngHeader(std::span<const std::uint8_t> bytes) {
    Header header{numberAt(bytes, 16, 4, true), numberAt(bytes, 20, 4, true)};
    constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    const int colorType = numberAt(bytes, 25, 1, true);
    const std::uint64_t bits = numberAt(bytes, 24, 1, true) * (colorType < 7 ? kChannels[colorType] : 0);
    // Left to the decoder to refuse.
    if (!bits || !Image::fits(header.width, header.height)) return header;
    if (!pngDataCanFill(bytes, header.width * header.height * bits / 8)) header.leastFile = UINT64_MAX;
    return header;
}

// Walks the segments up to the frame header. Each block of eight by eight pixels costs at least a bit.
Header jpegHeader(std::span<const std::uint8_t> bytes) {
    for (std::size_t at = 2; at + 4 <= bytes.size() && bytes[at] == 0xFF;) {
        while (at < bytes.size() && bytes[at] == 0xFF) ++at;
        if (at + 3 > bytes.size()) break;
        const int marker = bytes[at];
        if ((marker & 0xF0) == 0xC0 && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (at + 8 > bytes.size()) break;
            Header header{numberAt(bytes, at + 6, 2, true), numberAt(bytes, at + 4, 2, true)};
            header.leastFile = ((header.width + 7) / 8) * ((header.height + 7) / 8) / 8;
            return header;
        }
        at += 1 + numberAt(bytes, at + 1, 2, true);
    }
    return {};
}

// The canvas that the first chunk declares.
Header webpHeader(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, 12, "VP8X")) return {numberAt(bytes, 24, 3, false) + 1, numberAt(bytes, 27, 3, false) + 1};
    if (startsWith(bytes, 12, "VP8L") && numberAt(bytes, 20, 1, false) == 0x2F) {
        const std::uint32_t sides = numberAt(bytes, 21, 4, false);
        return {(sides & 0x3FFF) + 1, (sides >> 14 & 0x3FFF) + 1};
    }
    if (startsWith(bytes, 12, "VP8 ") && startsWith(bytes, 23, "\x9D\x01\x2A"))
        return {numberAt(bytes, 26, 2, false) & 0x3FFF, numberAt(bytes, 28, 2, false) & 0x3FFF};
    return {};
}

// A picture stored row by row must hold every row. A run-length coded one may stop early, but a run stands for at
// most 255 pixels of one row in two bytes, so a file with fewer bytes than that for every row leaves most of its
// picture undefined, and is refused as a PNG or JPEG too short for its size is.
Header bmpHeader(std::span<const std::uint8_t> bytes) {
    // The oldest header has 16-bit sides and no compression.
    const bool core = numberAt(bytes, 14, 4, false) == 12;
    const auto height = static_cast<std::int32_t>(numberAt(bytes, 22, 4, false));
    Header header =
        core ? Header{numberAt(bytes, 18, 2, false), numberAt(bytes, 20, 2, false)}
             : Header{static_cast<std::int32_t>(numberAt(bytes, 18, 4, false)), std::abs(std::int64_t{height})};
    const std::uint32_t bits = numberAt(bytes, core ? 24 : 28, 2, false);
    const std::uint32_t compression = core ? 0 : numberAt(bytes, 30, 4, false);
    if (!Image::fits(header.width, header.height)) return header;
    const std::uint64_t offset = numberAt(bytes, 10, 4, false);
    if (compression == 0 || compression == 3 || compression == 6) {
        const std::uint64_t row = (header.width * bits + 7) / 8, stride = (header.width * bits + 31) / 32 * 4;
        header.leastFile = offset + stride * (header.height - 1) + row;
    } else if (compression == 1 || compression == 2) {
        header.leastFile = offset + header.height * ((header.width + 254) / 255) * 2;
    }
    return header;
}

bool holds(const Header& header, std::span<const std::uint8_t> bytes) {
    return Image::fits(header.width, header.height) && header.leastFile <= bytes.size();
}

SDL_Surface* decode(SDL_RWops* stream, std::span<const std::uint8_t> bytes) {
    if (IMG_isPNG(stream)) return holds(pngHeader(bytes), bytes) ? IMG_LoadPNG_RW(stream) : nullptr;
    if (IMG_isJPG(stream)) return holds(jpegHeader(bytes), bytes) ? IMG_LoadJPG_RW(stream) : nullptr;
    if (IMG_isBMP(stream)) return holds(bmpHeader(bytes), bytes) ? IMG_LoadBMP_RW(stream) : nullptr;
    return nullptr;
}

void premultiply(std::uint8_t* pixel, int count) {
    for (; count > 0; --count, pixel += 4) {
        const unsigned alpha = pixel[3];
        if (alpha == 255) continue;
        if (alpha == 0) {
            std::fill_n(pixel, 3, 0);
            continue;
        }
        pixel[0] = (pixel[0] * alpha + 127) / 255;
        pixel[1] = (pixel[1] * alpha + 127) / 255;
        pixel[2] = (pixel[2] * alpha + 127) / 255;
    }
}

// The one copy that is kept is made straight from the decoder's surface.
Image fromSurface(SDL_Surface* surface) {
    if (!surface || !Image::fits(surface->w, surface->h)) return {};
    Image image(surface->w, surface->h);
    const Surface target(SDL_CreateRGBSurfaceWithFormatFrom(image.row(0), surface->w, surface->h, 32, surface->w * 4,
                                                            SDL_PIXELFORMAT_RGBA32),
                         SDL_FreeSurface);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    if (!target || SDL_BlitSurface(surface, nullptr, target.get(), nullptr) != 0) return {};
    premultiply(image.row(0), surface->w * surface->h);
    return image;
}

// The lossy kind codes a mode for every block of 16 x 16 pixels at odds that the format fixes, which takes more
// than two bits a block. The lossless kind may fill any number of pixels with one colour in a few bytes, so only
// its sides bound it.
Header webpFeatures(const WebPBitstreamFeatures& features) {
    Header header{features.width, features.height};
    constexpr int kLossy = 1;
    if (features.format == kLossy) header.leastFile = ((header.width + 15) / 16) * ((header.height + 15) / 16) / 4;
    return header;
}

// Decoded straight into the picture's own pixels.
Image decodeWebp(std::span<const std::uint8_t> bytes) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK)
        return {};
    if (config.input.has_animation || !holds(webpFeatures(config.input), bytes)) return {};
    Image image(config.input.width, config.input.height);
    const std::size_t size = static_cast<std::size_t>(image.getWidth()) * image.getHeight() * 4;
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA = {image.row(0), image.getWidth() * 4, size};
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) return {};
    premultiply(image.row(0), image.getWidth() * image.getHeight());
    return image;
}

Image read(std::span<const std::uint8_t> bytes) {
    thread_local const SdlThreadData freedWithTheThread;
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP")) return decodeWebp(bytes);
    const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const Stream stream(SDL_RWFromConstMem(bytes.data(), size), SDL_RWclose);
    if (!stream) return {};
    startCodecs();
    const Surface surface(decode(stream.get(), bytes), SDL_FreeSurface);
    return fromSurface(surface.get());
}

}  // namespace

Image::Image(int width, int height) : width_(width), height_(height), pixels_(rowOffset(height)) {}

bool Image::initWithFile(const std::string& path) {
    const std::string bytes = files::read(path).value_or("");
    return initWithData({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

bool Image::initWithData(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, 0, "\x89PNG") && !holds(pngHeader(bytes), bytes)) {
        releaseData();
        return false;
    }
    if (auto png = decodeQuickPng(bytes, kMaxSide)) {
        width_ = png->width;
        height_ = png->height;
        pixels_ = std::move(png->bytes);
        premultiply(pixels_.data(), width_ * height_);
        return true;
    }
    *this = read(bytes);
    return !isEmpty();
}

std::optional<std::pair<int, int>> Image::declaredSize(std::span<const std::uint8_t> head) {
    const Header header = startsWith(head, 0, "\x89PNG")                               ? pngHeader(head)
                          : startsWith(head, 0, "\xFF\xD8")                            ? jpegHeader(head)
                          : startsWith(head, 0, "RIFF") && startsWith(head, 8, "WEBP") ? webpHeader(head)
                          : startsWith(head, 0, "BM")                                  ? bmpHeader(head)
                                                                                       : Header{};
    // Every header but a JPEG's ends within this; a JPEG's is found by walking.
    constexpr std::size_t kLongestHeader = 30;
    if (head.size() < kLongestHeader) return std::nullopt;
    if (header.width <= 0 || header.height <= 0 || std::max(header.width, header.height) > INT_MAX) return std::nullopt;
    return std::pair{static_cast<int>(header.width), static_cast<int>(header.height)};
}

void Image::releaseData() {
    *this = Image();
}

bool Image::saveToFile(const std::string& path) const {
    if (isEmpty()) return false;
    startCodecs();
    auto* pixels = const_cast<std::uint8_t*>(pixels_.data());
    const Surface surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!surface) return false;
    if (path.ends_with(".jpg")) return IMG_SaveJPG(surface.get(), path.c_str(), kJpegQuality) == 0;
    return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

bool Image::isOpaque() const {
    for (std::size_t alpha = 3; alpha < pixels_.size(); alpha += 4) {
        if (pixels_[alpha] != 255) return false;
    }
    return true;
}

Color Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* pixel = row(y) + x * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

}  // namespace qm
