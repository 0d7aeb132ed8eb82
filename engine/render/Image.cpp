#include "engine/render/Image.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>

#include "engine/io/Files.h"
#include "engine/render/QuickPng.h"
#include "engine/render/decode/Bmp.h"
#include "engine/render/decode/Bytes.h"
#include "engine/render/decode/Jpeg.h"
#include "engine/render/decode/Png.h"
#include "engine/render/decode/Shrinker.h"
#include "engine/render/decode/Webp.h"

namespace qm {
namespace {

using namespace decode;

constexpr int kJpegQuality = 90;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Left to itself, SDL_image starts each codec on first use without a lock.
void startCodecs() {
    static std::once_flag started;
    std::call_once(started, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP); });
}

Image read(std::span<const std::uint8_t> bytes, const Image::Shown& shown) {
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP")) return decodeWebp(bytes, shown);
    if (startsWith(bytes, 0, "\x89PNG")) return holds(pngHeader(bytes), bytes) ? decodePng(bytes, shown) : Image();
    if (startsWith(bytes, 0, "\xFF\xD8\xFF"))
        return holds(jpegHeader(bytes), bytes) ? decodeJpeg(bytes, shown) : Image();
    if (startsWith(bytes, 0, "BM")) return decodeBmp(bytes, shown);
    return {};
}

}  // namespace

Image::Image(int width, int height)
    : width_(width), height_(height), sourceWidth_(width), sourceHeight_(height), pixels_(rowOffset(height)) {}

std::pair<int, int> Image::decodedSize(int width, int height, const Shown& shown) {
    if (width <= 0 || height <= 0) return {0, 0};
    double scale = 1;
    if (shown.width > 0 && shown.height > 0)
        scale = std::min(1.0, std::max(double(shown.width) / width, double(shown.height) / height));
    scale = std::min(scale, double(shown.longestSide) / std::max(width, height));
    scale = std::min(scale, std::sqrt(double(std::max<std::int64_t>(shown.mostPixels, 1)) / width / height));
    const auto side = [&](int whole) {
        return std::clamp(static_cast<int>(std::lround(whole * scale)), 1, std::max(1, shown.longestSide));
    };
    return {std::min(width, side(width)), std::min(height, side(height))};
}

bool Image::initWithFile(const std::string& path, const Shown& shown) {
    const std::string bytes = files::read(path).value_or("");
    return initWithData({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, shown);
}

bool Image::initWithData(std::span<const std::uint8_t> bytes, const Shown& shown) {
    const auto declared = declaredSize(bytes);
    if (startsWith(bytes, 0, "\x89PNG") && !holds(pngHeader(bytes), bytes)) {
        releaseData();
        return false;
    }
    // The sheets take the quick road: full size, in one texture.
    if (startsWith(bytes, 0, "\x89PNG") && declared &&
        decodedSize(declared->first, declared->second, shown) == *declared) {
        if (auto png = decodeQuickPng(bytes, budget::kMaxTextureSide)) {
            *this = Image();
            width_ = sourceWidth_ = png->width;
            height_ = sourceHeight_ = png->height;
            pixels_ = std::move(png->bytes);
            premultiply(pixels_.data(), width_ * height_);
            return true;
        }
    }
    *this = read(bytes, shown);
    if (declared && !isEmpty()) std::tie(sourceWidth_, sourceHeight_) = *declared;
    return !isEmpty();
}

namespace {

Header headerOf(std::span<const std::uint8_t> head) {
    if (startsWith(head, 0, "\x89PNG")) return pngHeader(head);
    if (startsWith(head, 0, "\xFF\xD8")) return jpegHeader(head);
    if (startsWith(head, 0, "RIFF") && startsWith(head, 8, "WEBP")) return webpHeader(head);
    if (startsWith(head, 0, "BM")) return bmpHeader(head);
    return {};
}

}  // namespace

std::optional<std::pair<int, int>> Image::declaredSize(std::span<const std::uint8_t> head) {
    const Header header = headerOf(head);
    // Every header but a JPEG's ends within this; a JPEG's is found by walking.
    constexpr std::size_t kLongestHeader = 30;
    if (head.size() < kLongestHeader) return std::nullopt;
    if (header.width <= 0 || header.height <= 0 || std::max(header.width, header.height) > INT_MAX) return std::nullopt;
    return std::pair{static_cast<int>(header.width), static_cast<int>(header.height)};
}

std::optional<std::int64_t> Image::decodingBytes(std::span<const std::uint8_t> head, const Shown& shown) {
    const auto declared = declaredSize(head);
    if (!declared) return std::nullopt;
    const auto [width, height] = *declared;
    if (!fits(width, height)) return 0;
    const auto [decodedWidth, decodedHeight] = decodedSize(width, height, shown);
    std::int64_t bytes = std::int64_t{4} * decodedWidth * decodedHeight;
    if (headerOf(head).keepsWhole) bytes += std::min(std::int64_t{4} * width * height, budget::kMaxDecodeWorkBytes);
    return bytes;
}

namespace {

// Enough of a file to find its declared size in.
constexpr std::size_t kHeadSize = 64 << 10;

std::string headOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string head(kHeadSize, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return head;
}

std::span<const std::uint8_t> bytesOf(const std::string& head) {
    return {reinterpret_cast<const std::uint8_t*>(head.data()), head.size()};
}

}  // namespace

std::int64_t Image::decodingBytesOfFile(const std::string& path, const Shown& shown) {
    const std::string head = headOf(path);
    if (const auto bytes = decodingBytes(bytesOf(head), shown)) return *bytes;
    return head.size() < kHeadSize ? 0 : budget::kDecodingBytes;
}

std::optional<std::pair<int, int>> Image::declaredSizeOfFile(const std::string& path) {
    return declaredSize(bytesOf(headOf(path)));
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
