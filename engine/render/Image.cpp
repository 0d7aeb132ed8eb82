#include "engine/render/Image.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>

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

bool fits(std::uint32_t width, std::uint32_t height) {
    return width <= Image::kMaxSide && height <= Image::kMaxSide;
}

bool pngFits(SDL_RWops* stream) {
    SDL_RWseek(stream, 16, RW_SEEK_SET);
    const auto width = SDL_ReadBE32(stream);
    return fits(width, SDL_ReadBE32(stream));
}

// Walks the segments up to the frame header.
bool jpegFits(SDL_RWops* stream) {
    SDL_RWseek(stream, 2, RW_SEEK_SET);
    while (SDL_ReadU8(stream) == 0xFF) {
        int marker = 0xFF;
        while (marker == 0xFF) marker = SDL_ReadU8(stream);
        const int length = SDL_ReadBE16(stream);
        if ((marker & 0xF0) == 0xC0 && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            SDL_ReadU8(stream);
            const auto height = SDL_ReadBE16(stream);
            return fits(SDL_ReadBE16(stream), height);
        }
        SDL_RWseek(stream, std::max(length - 2, 0), RW_SEEK_CUR);
    }
    return true;
}

SDL_Surface* decode(SDL_RWops* stream) {
    const auto rewound = [stream] {
        SDL_RWseek(stream, 0, RW_SEEK_SET);
        return stream;
    };
    if (IMG_isPNG(stream)) return pngFits(stream) ? IMG_LoadPNG_RW(rewound()) : nullptr;
    if (IMG_isJPG(stream)) return jpegFits(stream) ? IMG_LoadJPG_RW(rewound()) : nullptr;
    if (IMG_isWEBP(stream)) return IMG_LoadWEBP_RW(stream);
    if (IMG_isBMP(stream)) return IMG_LoadBMP_RW(stream);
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

Image read(const Stream& stream) {
    thread_local const SdlThreadData freedWithTheThread;
    if (!stream) return {};
    startCodecs();
    Surface surface(decode(stream.get()), SDL_FreeSurface);
    if (!surface || !fits(surface->w, surface->h)) return {};
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!surface) return {};
    }
    Image image(surface->w, surface->h);
    const auto* source = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y, source += surface->pitch) {
        std::copy_n(source, surface->w * 4, image.row(y));
        premultiply(image.row(y), surface->w);
    }
    return image;
}

}  // namespace

Image::Image(int width, int height) : width_(width), height_(height), pixels_(rowOffset(height)) {}

bool Image::initWithFile(const std::string& path) {
    const std::string bytes = files::read(path).value_or("");
    return initWithData({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

bool Image::initWithData(std::span<const std::uint8_t> bytes) {
    if (auto png = decodeQuickPng(bytes, kMaxSide)) {
        width_ = png->width;
        height_ = png->height;
        pixels_ = std::move(png->bytes);
        premultiply(pixels_.data(), width_ * height_);
        return true;
    }
    const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    *this = read(Stream(SDL_RWFromConstMem(bytes.data(), size), SDL_RWclose));
    return !isEmpty();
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
