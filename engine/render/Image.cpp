#include "engine/render/Image.h"

#include <SDL_image.h>
// clang-format off
#include <cstdio>  // before the JPEG library, which uses it
#include <jpeglib.h>
// clang-format on
#include <spng.h>
#include <webp/decode.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>
#include <vector>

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
    // Whether its decoder keeps the whole picture of the file while it decodes, not a few rows.
    bool keepsWhole = false;
};

Header pngHeader(std::span<const std::uint8_t> bytes) {
    Header header{numberAt(bytes, 16, 4, true), numberAt(bytes, 20, 4, true)};
    header.keepsWhole = numberAt(bytes, 28, 1, true) != 0;  // interlaced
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
            // The progressive kinds keep every coefficient until the last scan.
            header.keepsWhole = (marker & 3) == 2;
            return header;
        }
        at += 1 + numberAt(bytes, at + 1, 2, true);
    }
    return {};
}

// The canvas that the first chunk declares.
Header webpHeader(std::span<const std::uint8_t> bytes) {
    // Either kind may lie behind the extended header; the lossless one keeps the whole picture.
    if (startsWith(bytes, 12, "VP8X"))
        return {numberAt(bytes, 24, 3, false) + 1, numberAt(bytes, 27, 3, false) + 1, 0, true};
    if (startsWith(bytes, 12, "VP8L") && numberAt(bytes, 20, 1, false) == 0x2F) {
        const std::uint32_t sides = numberAt(bytes, 21, 4, false);
        return {(sides & 0x3FFF) + 1, (sides >> 14 & 0x3FFF) + 1, 0, true};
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
    header.keepsWhole = true;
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

// Averages the rows of a premultiplied picture, as they come, into a smaller one: each pixel of the result is the
// mean of the pixels of the source that fall into it. Of the same size, it copies.
class Shrinker {
public:
    Shrinker(int sourceWidth, int sourceHeight, Image& result)
        : sourceWidth_(sourceWidth),
          sourceHeight_(sourceHeight),
          result_(result),
          columnOf_(static_cast<std::size_t>(sourceWidth)),
          columnCounts_(static_cast<std::size_t>(result.getWidth())),
          sums_(static_cast<std::size_t>(result.getWidth()) * 4) {
        const int width = result.getWidth();
        for (int x = 0; x < sourceWidth; ++x) {
            columnOf_[x] = static_cast<int>(std::int64_t{x} * width / sourceWidth);
            ++columnCounts_[columnOf_[x]];
        }
    }

    // Rows from the top, each of the source's width in RGBA. Any past the source's height are let go.
    void add(const std::uint8_t* row) {
        if (rowsSeen_ == sourceHeight_) return;
        const int target = static_cast<int>(std::int64_t{rowsSeen_++} * result_.getHeight() / sourceHeight_);
        if (same()) {
            std::copy_n(row, sourceWidth_ * 4, result_.row(target));
            return;
        }
        if (target != row_) flush();
        row_ = target;
        ++rowsInSum_;
        for (int x = 0; x < sourceWidth_; ++x) {
            std::uint64_t* sum = &sums_[static_cast<std::size_t>(columnOf_[x]) * 4];
            const std::uint8_t* pixel = row + x * 4;
            sum[0] += pixel[0], sum[1] += pixel[1], sum[2] += pixel[2], sum[3] += pixel[3];
        }
    }

    // Whether every row has come.
    bool finish() {
        if (!same()) flush();
        return rowsSeen_ == sourceHeight_;
    }

private:
    bool same() const { return sourceWidth_ == result_.getWidth() && sourceHeight_ == result_.getHeight(); }

    void flush() {
        if (rowsInSum_ == 0) return;
        std::uint8_t* out = result_.row(row_);
        for (std::size_t column = 0; column < columnCounts_.size(); ++column) {
            const auto count = static_cast<std::uint64_t>(columnCounts_[column]) * rowsInSum_;
            for (int channel = 0; channel < 4; ++channel) {
                std::uint64_t& sum = sums_[column * 4 + channel];
                out[column * 4 + channel] = static_cast<std::uint8_t>((sum + count / 2) / count);
                sum = 0;
            }
        }
        rowsInSum_ = 0;
    }

    int sourceWidth_;
    int sourceHeight_;
    Image& result_;
    std::vector<int> columnOf_;
    std::vector<int> columnCounts_;
    std::vector<std::uint64_t> sums_;
    int row_ = 0;
    int rowsSeen_ = 0;
    int rowsInSum_ = 0;
};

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

// The picture that a decoder of `width` x `height` fills row by row, and where its rows go.
struct Target {
    Target(int width, int height, const Image::Shown& shown) {
        const auto [decodedWidth, decodedHeight] = Image::decodedSize(width, height, shown);
        image = Image(decodedWidth, decodedHeight);
    }
    Image image;
};

// --- JPEG, scaled by the decoder itself in eighths, the rest by the shrinker ---

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void leaveJpeg(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// What the decoding keeps, outside the frame that the decoder may jump out of.
struct JpegWork {
    const Image::Shown& shown;
    Image image;
    std::unique_ptr<Shrinker> shrinker;
    std::vector<std::uint8_t> row;
};

// Adobe's CMYK is stored inverted, as most writers do; others store it plain.
void cmykToRgba(std::uint8_t* pixel, int count, bool inverted) {
    for (; count > 0; --count, pixel += 4) {
        const auto ink = [&](int channel) { return inverted ? pixel[channel] : 255 - pixel[channel]; };
        const unsigned black = ink(3);
        pixel[0] = static_cast<std::uint8_t>(ink(0) * black / 255);
        pixel[1] = static_cast<std::uint8_t>(ink(1) * black / 255);
        pixel[2] = static_cast<std::uint8_t>(ink(2) * black / 255);
        pixel[3] = 255;
    }
}

// The smallest scale in eighths at which the decoder still gives at least the wanted sides.
int jpegEighths(int width, int height, int wantedWidth, int wantedHeight) {
    for (int eighths = 1; eighths < 8; ++eighths) {
        if ((std::int64_t{width} * eighths + 7) / 8 >= wantedWidth &&
            (std::int64_t{height} * eighths + 7) / 8 >= wantedHeight)
            return eighths;
    }
    return 8;
}

bool runJpeg(jpeg_decompress_struct& info, JpegError& error, std::span<const std::uint8_t> bytes, JpegWork& work) {
    if (setjmp(error.jump)) return false;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // Past it, the decoder stops with an error rather than take more.
    info.mem->max_memory_to_use = budget::kMaxDecodeWorkBytes;
    jpeg_read_header(&info, TRUE);
    const int width = static_cast<int>(info.image_width), height = static_cast<int>(info.image_height);
    if (!Image::fits(width, height)) return false;
    const auto [wantedWidth, wantedHeight] = Image::decodedSize(width, height, work.shown);
    info.scale_num = jpegEighths(width, height, wantedWidth, wantedHeight);
    info.scale_denom = 8;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const int outWidth = static_cast<int>(info.output_width), outHeight = static_cast<int>(info.output_height);
    work.image = Image(std::min(wantedWidth, outWidth), std::min(wantedHeight, outHeight));
    work.shrinker = std::make_unique<Shrinker>(outWidth, outHeight, work.image);
    work.row.resize(static_cast<std::size_t>(outWidth) * 4);
    JSAMPROW row = work.row.data();
    while (info.output_scanline < info.output_height) {
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
        if (cmyk) cmykToRgba(row, outWidth, info.saw_Adobe_marker);
        work.shrinker->add(row);
    }
    jpeg_finish_decompress(&info);
    return work.shrinker->finish();
}

Image decodeJpeg(std::span<const std::uint8_t> bytes, const Image::Shown& shown) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = leaveJpeg;
    error.manager.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&info);
    JpegWork work{shown, {}, nullptr, {}};
    const bool decoded = runJpeg(info, error, bytes, work);
    jpeg_destroy_decompress(&info);
    return decoded ? std::move(work.image) : Image();
}

// --- PNG, read row by row unless it is interlaced ---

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

Image decodePng(std::span<const std::uint8_t> bytes, const Image::Shown& shown) {
    const PngContext context(spng_ctx_new(0), spng_ctx_free);
    PngPictureStream stream(bytes);
    spng_ihdr header{};
    if (!context || spng_set_image_limits(context.get(), budget::kMaxPictureSide, budget::kMaxPictureSide) ||
        // No chunk that it reads can be larger than the file, nor all that it keeps of them; and the decoder
        // refuses a cache smaller than the largest chunk.
        spng_set_chunk_limits(context.get(), bytes.size(), bytes.size()) ||
        spng_set_png_stream(context.get(), PngPictureStream::read, &stream) || spng_get_ihdr(context.get(), &header))
        return {};
    const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    if (!Image::fits(width, height)) return {};
    Target target(width, height, shown);
    Shrinker shrinker(width, height, target.image);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const auto add = [&](std::uint8_t* row) {
        premultiply(row, width);
        shrinker.add(row);
    };
    // Its passes fill the picture all over, so it is kept whole.
    if (header.interlace_method != SPNG_INTERLACE_NONE) {
        if (static_cast<std::int64_t>(rowBytes) * height > budget::kMaxDecodeWorkBytes) return {};
        std::vector<std::uint8_t> whole(rowBytes * height);
        if (spng_decode_image(context.get(), whole.data(), whole.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) return {};
        for (int y = 0; y < height; ++y) add(whole.data() + rowBytes * y);
        return shrinker.finish() ? std::move(target.image) : Image();
    }
    if (spng_decode_image(context.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE))
        return {};
    std::vector<std::uint8_t> row(rowBytes);
    for (int status = 0; status != SPNG_EOI;) {
        status = spng_decode_row(context.get(), row.data(), row.size());
        if (status != 0 && status != SPNG_EOI) return {};
        add(row.data());
    }
    return shrinker.finish() ? std::move(target.image) : Image();
}

// --- BMP, which SDL decodes whole ---

// The one copy that is kept is made straight from the decoder's surface, or the shrinker's from its rows.
Image fromSurface(SDL_Surface* surface, const Image::Shown& shown) {
    if (!surface || !Image::fits(surface->w, surface->h)) return {};
    Image whole(surface->w, surface->h);
    const Surface target(SDL_CreateRGBSurfaceWithFormatFrom(whole.row(0), surface->w, surface->h, 32, surface->w * 4,
                                                            SDL_PIXELFORMAT_RGBA32),
                         SDL_FreeSurface);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    if (!target || SDL_BlitSurface(surface, nullptr, target.get(), nullptr) != 0) return {};
    premultiply(whole.row(0), surface->w * surface->h);
    Target scaled(surface->w, surface->h, shown);
    if (scaled.image.getWidth() == surface->w && scaled.image.getHeight() == surface->h) return whole;
    Shrinker shrinker(surface->w, surface->h, scaled.image);
    for (int y = 0; y < surface->h; ++y) shrinker.add(whole.row(y));
    shrinker.finish();
    return std::move(scaled.image);
}

Image decodeBmp(SDL_RWops* stream, std::span<const std::uint8_t> bytes, const Image::Shown& shown) {
    const Header header = bmpHeader(bytes);
    if (!holds(header, bytes) || header.width * header.height * 4 > budget::kMaxDecodeWorkBytes) return {};
    const Surface surface(IMG_LoadBMP_RW(stream), SDL_FreeSurface);
    return fromSurface(surface.get(), shown);
}

// --- WebP, scaled by the decoder ---

// The lossy kind codes a mode for every block of 16 x 16 pixels at odds that the format fixes, which takes more
// than two bits a block. The lossless kind may fill any number of pixels with one colour in a few bytes, so only
// its sides bound it; and since its decoder keeps the whole picture, the memory for that bounds it too.
constexpr int kLossyWebp = 1;

Header webpFeatures(const WebPBitstreamFeatures& features) {
    Header header{features.width, features.height};
    if (features.format == kLossyWebp) header.leastFile = ((header.width + 15) / 16) * ((header.height + 15) / 16) / 4;
    return header;
}

// Decoded straight into the picture's own pixels, which the decoder premultiplies.
Image decodeWebp(std::span<const std::uint8_t> bytes, const Image::Shown& shown) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK)
        return {};
    const WebPBitstreamFeatures& features = config.input;
    if (features.has_animation || !holds(webpFeatures(features), bytes)) return {};
    if (features.format != kLossyWebp &&
        std::int64_t{features.width} * features.height * 4 > budget::kMaxDecodeWorkBytes)
        return {};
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

Image read(std::span<const std::uint8_t> bytes, const Image::Shown& shown) {
    thread_local const SdlThreadData freedWithTheThread;
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP")) return decodeWebp(bytes, shown);
    if (startsWith(bytes, 0, "\x89PNG")) return holds(pngHeader(bytes), bytes) ? decodePng(bytes, shown) : Image();
    if (startsWith(bytes, 0, "\xFF\xD8\xFF"))
        return holds(jpegHeader(bytes), bytes) ? decodeJpeg(bytes, shown) : Image();
    const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const Stream stream(SDL_RWFromConstMem(bytes.data(), size), SDL_RWclose);
    if (!stream) return {};
    startCodecs();
    if (IMG_isBMP(stream.get())) return decodeBmp(stream.get(), bytes, shown);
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
