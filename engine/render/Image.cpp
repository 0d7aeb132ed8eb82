/*
 * Turns the bytes of a picture file into upright RGBA pixels, and tells from the header alone what
 * a decode would cost or why it is refused. A PNG wanted at full size tries a quick decoder first.
 * Otherwise the leading bytes give the kind, the header is read, `judge` holds it against the
 * budgets, and only then does a decoder run, at the size that `decodedSize` picks. Questions about
 * a file on disk need only its head and use the same `judge` and cost calculation.
 */
#include "engine/render/Image.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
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
#include "engine/render/decode/Orientation.h"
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

// Gif is told apart for `refusalOfFile` alone; `headerOf` finds it as unreadable as None.
enum class Kind { None, Png, Jpeg, Webp, Bmp, Gif };

Kind kindOf(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, 0, "\x89PNG")) return Kind::Png;
    if (startsWith(bytes, 0, "\xFF\xD8\xFF")) return Kind::Jpeg;
    // RIFF is a container for other formats too, so the tag after its four length bytes decides.
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP")) return Kind::Webp;
    if (startsWith(bytes, 0, "BM")) return Kind::Bmp;
    if (startsWith(bytes, 0, "GIF8")) return Kind::Gif;
    return Kind::None;
}

Header headerOf(std::span<const std::uint8_t> head) {
    switch (kindOf(head)) {
        case Kind::Png: return pngHeader(head);
        case Kind::Jpeg: return jpegHeader(head);
        case Kind::Webp: return webpHeader(head);
        case Kind::Bmp: return bmpHeader(head);
        default: return {.readable = false};
    }
}

// The shown size in the file's own orientation.
Image::Shown asStored(Image::Shown shown, const Header& header) {
    // A file stored on its side that is to show at 300 x 400 must be decoded for 400 x 300.
    if (swapsSides(header.orientation)) std::swap(shown.width, shown.height);
    return shown;
}

// What a decode of that header at that size costs.
struct Cost {
    // What the decoder puts out before any shrinking: the whole picture, unless it is a JPEG
    // scaled while it is decoded.
    std::int64_t madePixels = 0;
    std::int64_t bytes = 0;  // the picture that it makes and what its decoder keeps beside it
};

// Both sides must fit an int, or the casts would cut them; callers run `judge` first, which
// refuses larger ones.
Cost costOf(const Header& header, const Image::Shown& shown) {
    const auto width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    const auto [decodedWidth, decodedHeight] = Image::decodedSize(width, height, asStored(shown, header));
    Cost cost{header.width * header.height, std::int64_t{4} * decodedWidth * decodedHeight + header.workBytes};
    if (header.scalesInEighths) {
        const int eighths = jpegEighths(width, height, decodedWidth, decodedHeight);
        // Each side is rounded up: a width of 1001 at one eighth makes (1001 + 7) / 8 = 126
        // pixels.
        cost.madePixels = (header.width * eighths + 7) / 8 * ((header.height * eighths + 7) / 8);
    }
    return cost;
}

// Why a file of that header and length is not decoded at that size, before anything is allocated; said in the log
// when it is for a budget.
Image::Refusal judge(const Header& header, std::uint64_t fileBytes, const Image::Shown& shown) {
    if (!header.readable || header.width <= 0 || header.height <= 0) return Image::Refusal::NotAPicture;
    // This has to come before `costOf`, which casts the sides to int.
    if (header.width > INT_MAX || header.height > INT_MAX || header.leastFile > fileBytes)
        return Image::Refusal::Damaged;
    const Cost cost = costOf(header, shown);
    const auto refuse = [&](const char* what, std::int64_t figure, std::int64_t budget, const char* name) {
        std::fprintf(stderr,
                     "A picture of %lld x %lld is not shown: decoding it would %s %.1f M, past budget::%s (%.1f M).\n",
                     static_cast<long long>(header.width), static_cast<long long>(header.height), what,
                     static_cast<double>(figure) / 1e6, name, static_cast<double>(budget) / 1e6);
        return Image::Refusal::OverBudget;
    };
    // Time and memory are held to separate budgets, as one can be small while the other is not: a
    // 10000 x 10000 PNG shown at 100 x 100 makes 100 M pixels, yet its result takes only 40,000
    // bytes.
    if (cost.madePixels > budget::kDecodeMadePixels)
        return refuse("make pixels:", cost.madePixels, budget::kDecodeMadePixels, "kDecodeMadePixels");
    if (cost.bytes > budget::kMostDecodingBytes)
        return refuse("hold bytes:", cost.bytes, budget::kMostDecodingBytes, "kMostDecodingBytes");
    return Image::Refusal::None;
}

Image read(std::span<const std::uint8_t> bytes, const Image::Shown& shown, const std::atomic<bool>* cancelled,
           Image::Refusal& refusal) {
    const Kind kind = kindOf(bytes);
    Request request{bytes, headerOf(bytes), shown, cancelled};
    refusal = judge(request.header, bytes.size(), shown);
    if (refusal != Image::Refusal::None) return {};
    // Turned only now, because `costOf` turns the shown size itself; done before `judge`, it would
    // be turned twice.
    request.shown = asStored(shown, request.header);
    Image image;
    // Kinds without a decoder do not get this far: their header is unreadable, so `judge` has
    // refused them.
    switch (kind) {
        case Kind::Png: image = decodePng(request); break;
        case Kind::Jpeg: image = decodeJpeg(request); break;
        case Kind::Webp: image = decodeWebp(request); break;
        case Kind::Bmp: image = decodeBmp(request); break;
        default: break;
    }
    if (image.isEmpty()) {
        // A cancelled decode also comes back empty, so that is asked first, lest it pass for a
        // fault of the file.
        refusal = request.isCancelled() ? Image::Refusal::Cancelled : request.refusal;
        return {};
    }
    return turnUpright(std::move(image), request.header.orientation);
}

}  // namespace

// The offset of the row after the last is the length of the whole buffer.
Image::Image(int width, int height)
    : width_(width), height_(height), sourceWidth_(width), sourceHeight_(height), pixels_(rowOffset(height)) {}

// Picks the larger of the two ratios, so the result covers the shown size, and does not enlarge:
// 4000 x 3000 shown at 400 x 400 gives ratios 0.1 and 0.133, hence 533 x 400. The caps on the
// longest side and on the pixel count can then only lower the scale; a cap of 3 M pixels alone
// would halve that picture to 2000 x 1500. Without a shown size, only the caps apply.
std::pair<int, int> Image::decodedSize(int width, int height, const Shown& shown) {
    if (width <= 0 || height <= 0) return {0, 0};
    double scale = 1;
    if (shown.width > 0 && shown.height > 0)
        scale = std::min(1.0, std::max(double(shown.width) / width, double(shown.height) / height));
    scale = std::min(scale, double(shown.longestSide) / std::max(width, height));
    scale = std::min(scale, std::sqrt(double(std::max<std::int64_t>(shown.mostPixels, 1)) / width / height));
    const auto side = [&](int whole) {
        // A thin side must not round away: 3 pixels at a scale of 0.1 stay 1. The upper bound is
        // kept at 1 or more because `clamp` needs its bounds in order.
        return std::clamp(static_cast<int>(std::lround(whole * scale)), 1, std::max(1, shown.longestSide));
    };
    return {std::min(width, side(width)), std::min(height, side(height))};
}

bool Image::initWithFile(const std::string& path, const Shown& shown) {
    const std::string bytes = files::read(path).value_or("");
    return initWithData({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, shown);
}

bool Image::initWithData(std::span<const std::uint8_t> bytes, const Shown& shown, const std::atomic<bool>* cancelled) {
    const auto declared = declaredSize(bytes);
    // The sheets take the quick road: full size, in one texture.
    if (startsWith(bytes, 0, "\x89PNG") && declared &&
        decodedSize(declared->first, declared->second, shown) == *declared &&
        pngHeader(bytes).leastFile <= bytes.size()) {
        // When the quick decoder declines, nothing has been changed yet and the general road below
        // takes over.
        if (auto png = decodeQuickPng(bytes, budget::kMaxTextureSide)) {
            *this = Image();
            width_ = sourceWidth_ = png->width;
            height_ = sourceHeight_ = png->height;
            pixels_ = std::move(png->bytes);
            premultiply(pixels_.data(), width_ * height_);
            return true;
        }
    }
    // Kept in a local because assigning the new image replaces `refusal_` as well; it is stored
    // after that.
    Refusal refusal = Refusal::None;
    *this = read(bytes, shown, cancelled, refusal);
    refusal_ = refusal;
    // The decode may have shrunk the picture, so the source size is taken from the header, with
    // its sides already swapped for the orientation.
    if (declared && !isEmpty()) std::tie(sourceWidth_, sourceHeight_) = *declared;
    return !isEmpty();
}

std::optional<std::pair<int, int>> Image::declaredSize(std::span<const std::uint8_t> head) {
    const Header header = headerOf(head);
    // Every header but a JPEG's ends within this; a JPEG's is found by walking.
    constexpr std::size_t kLongestHeader = 30;
    if ((kindOf(head) != Kind::Jpeg && head.size() < kLongestHeader) || !header.readable) return std::nullopt;
    if (header.width <= 0 || header.height <= 0 || std::max(header.width, header.height) > INT_MAX) return std::nullopt;
    const auto width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    return swapsSides(header.orientation) ? std::pair{height, width} : std::pair{width, height};
}

namespace {

// The header of a file of `fileBytes` of which `head` is the start.
Header headerOfFile(std::span<const std::uint8_t> head, std::uint64_t fileBytes) {
    Header header = headerOf(head);
    // Whether a PNG's data fills its picture is known from the whole file alone.
    if (kindOf(head) == Kind::Png && head.size() < fileBytes) header.leastFile = 0;
    return header;
}

std::optional<std::int64_t> decodingBytesOf(std::span<const std::uint8_t> head, std::uint64_t fileBytes,
                                            const Image::Shown& shown) {
    // Nothing means that the head does not tell the size; 0 means that the size is known but the
    // decode would be refused, and so holds no memory.
    if (!Image::declaredSize(head)) return std::nullopt;
    const Header header = headerOfFile(head, fileBytes);
    if (judge(header, fileBytes, shown) != Image::Refusal::None) return 0;
    return costOf(header, shown).bytes;
}

}  // namespace

std::optional<std::int64_t> Image::decodingBytes(std::span<const std::uint8_t> head, const Shown& shown) {
    // The file's length is unknown here, so the largest value stands in and no picture counts as
    // cut short.
    return decodingBytesOf(head, UINT64_MAX, shown);
}

namespace {

// Enough of a file to find any header but a JPEG's in, which is walked to.
constexpr std::size_t kHeadSize = 64 << 10;

// A file's head, which for a JPEG is its start, its EXIF and its frame header wherever they lie; and its length.
struct FileHead {
    std::string bytes;
    std::uint64_t fileBytes = 0;
};

FileHead headOf(const std::string& path) {
    // Opened at its end so that `tellg` gives the length. A file that does not open gives -1,
    // which becomes a length of 0 and an empty head.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    FileHead head{std::string(kHeadSize, '\0'), static_cast<std::uint64_t>(std::max<std::streamoff>(file.tellg(), 0))};
    file.seekg(0);
    file.read(head.bytes.data(), static_cast<std::streamsize>(head.bytes.size()));
    head.bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    if (kindOf({reinterpret_cast<const std::uint8_t*>(head.bytes.data()), head.bytes.size()}) != Kind::Jpeg)
        return head;
    // The segments are walked through a window of the file, read again only where a segment leads past it, so that
    // a file of many small segments is read once and one of a few large ones in a few reads.
    std::string window = head.bytes;
    std::uint64_t windowAt = 0;
    // The span points into `window`, so it holds only until the next call that moves the window.
    const auto read = [&](std::uint64_t at, std::size_t length) -> std::span<const std::uint8_t> {
        if (at < windowAt || at + length > windowAt + window.size()) {
            window.assign(std::max(length, kHeadSize), '\0');
            // A read that met the end of the file leaves the stream failed, and `seekg` would then
            // do nothing.
            file.clear();
            file.seekg(static_cast<std::streamoff>(at));
            file.read(window.data(), static_cast<std::streamsize>(window.size()));
            window.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
            windowAt = at;
        }
        // Past the end of the file the span comes out short or empty, so the walker has to check
        // its length.
        const std::size_t from = std::min<std::size_t>(at - windowAt, window.size());
        return {reinterpret_cast<const std::uint8_t*>(window.data()) + from, std::min(length, window.size() - from)};
    };
    // If the walk finds nothing, the first 64 KiB stay as the head.
    if (std::string walked = jpegHead(read); !walked.empty()) head.bytes = std::move(walked);
    return head;
}

std::span<const std::uint8_t> bytesOf(const std::string& head) {
    return {reinterpret_cast<const std::uint8_t*>(head.data()), head.size()};
}

}  // namespace

std::int64_t Image::decodingBytesOfFile(const std::string& path, const Shown& shown) {
    const FileHead head = headOf(path);
    // An unknown size and a refused decode both count as 0 here.
    return decodingBytesOf(bytesOf(head.bytes), head.fileBytes, shown).value_or(0);
}

std::optional<std::pair<int, int>> Image::declaredSizeOfFile(const std::string& path) {
    return declaredSize(bytesOf(headOf(path).bytes));
}

Image::Refusal Image::refusalOfFile(const std::string& path) {
    const FileHead head = headOf(path);
    const std::span<const std::uint8_t> bytes = bytesOf(head.bytes);
    // Must precede the size check, which knows no GIF header and would call it no picture.
    if (kindOf(bytes) == Kind::Gif) return Refusal::None;
    if (!declaredSize(bytes)) return Refusal::NotAPicture;
    // At its smallest, a decode costs least.
    return judge(headerOfFile(bytes, head.fileBytes), head.fileBytes, {1, 1});
}

// Resets the whole object, sizes and refusal included.
void Image::releaseData() {
    *this = Image();
}

bool Image::saveToFile(const std::string& path) const {
    if (isEmpty()) return false;
    startCodecs();
    // SDL wants a mutable pointer. The surface borrows these pixels without copying them, so
    // freeing it leaves them with the image.
    auto* pixels = const_cast<std::uint8_t*>(pixels_.data());
    const Surface surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!surface) return false;
    // The match is exact: any other ending, `.JPG` and `.jpeg` among them, is written as PNG.
    if (path.ends_with(".jpg")) return IMG_SaveJPG(surface.get(), path.c_str(), kJpegQuality) == 0;
    return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

bool Image::isOpaque() const {
    // Alpha is the fourth byte of each pixel. An image without pixels counts as opaque.
    for (std::size_t alpha = 3; alpha < pixels_.size(); alpha += 4) {
        if (pixels_[alpha] != 255) return false;
    }
    return true;
}

Color Image::pixelAt(int x, int y) const {
    // Points outside read as transparent, so callers may probe past the edges or ask an empty
    // image.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* pixel = row(y) + x * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

}  // namespace qm
