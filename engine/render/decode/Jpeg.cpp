#include "engine/render/decode/Jpeg.h"

// clang-format off
#include <cstdio>  // before the JPEG library, which uses it
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <memory>
#include <vector>

#include "engine/render/decode/Shrinker.h"

namespace qm::decode {
namespace {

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

}  // namespace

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

}  // namespace qm::decode
