#include "engine/render/decode/Jpeg.h"

// clang-format off
#include <cstdio>  // before the JPEG library, which uses it
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <memory>
#include <vector>

#include "engine/render/decode/Orientation.h"
#include "engine/render/decode/Shrinker.h"

namespace qm::decode {
namespace {

constexpr int kStart = 0xD8, kScan = 0xDA, kEnd = 0xD9, kExif = 0xE1;
constexpr std::string_view kExifSignature{"Exif\0\0", 6};

bool isFrameHeader(int marker) {
    return (marker & 0xF0) == 0xC0 && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void leaveJpeg(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Counts the blocks that the scans walk, and stops the decoder when they pass what the file's bytes allow or when
// the decode is cancelled. The decoder calls it for every row of blocks that it reads and every row that it gives.
struct JpegProgress {
    jpeg_progress_mgr manager;
    Request* request;
    std::int64_t blocksAllowed = 0;
    std::int64_t blocksWalked = 0;
    int scan = 0;
    Image::Refusal stopped = Image::Refusal::None;

    static void monitor(j_common_ptr common) {
        auto& progress = *reinterpret_cast<JpegProgress*>(common->progress);
        auto& info = *reinterpret_cast<j_decompress_ptr>(common);
        if (progress.request->isCancelled()) progress.stop(common, Image::Refusal::Cancelled);
        if (!common->is_decompressor || info.input_scan_number == progress.scan || info.comps_in_scan <= 0) return;
        progress.scan = info.input_scan_number;
        for (int index = 0; index < info.comps_in_scan; ++index) {
            const jpeg_component_info& component = *info.cur_comp_info[index];
            progress.blocksWalked += std::int64_t{component.width_in_blocks} * component.height_in_blocks;
        }
        if (progress.blocksWalked > progress.blocksAllowed) {
            std::fprintf(stderr,
                         "A JPEG of %u x %u is not shown: its %d scans walk more blocks than its %zu bytes allow "
                         "(budget::kScanBlocksPerByte).\n",
                         info.image_width, info.image_height, progress.scan, progress.request->bytes.size());
            progress.stop(common, Image::Refusal::OverBudget);
        }
    }

    [[noreturn]] void stop(j_common_ptr common, Image::Refusal why) {
        stopped = why;
        leaveJpeg(common);
    }
};

// What the decoding keeps, outside the frame that the decoder may jump out of.
struct JpegWork {
    Request& request;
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

std::int64_t blocksOf(const jpeg_decompress_struct& info) {
    std::int64_t blocks = 0;
    for (int index = 0; index < info.num_components; ++index)
        blocks += std::int64_t{info.comp_info[index].width_in_blocks} * info.comp_info[index].height_in_blocks;
    return blocks;
}

bool runJpeg(jpeg_decompress_struct& info, JpegError& error, JpegWork& work) {
    if (setjmp(error.jump)) return false;
    const Request& request = work.request;
    jpeg_mem_src(&info, request.bytes.data(), static_cast<unsigned long>(request.bytes.size()));
    // Past it, the decoder stops with an error rather than take more.
    info.mem->max_memory_to_use = budget::kMostDecodingBytes;
    jpeg_read_header(&info, TRUE);
    const int width = static_cast<int>(info.image_width), height = static_cast<int>(info.image_height);
    // The decoder reads the frame header that the header was judged by.
    if (width != request.header.width || height != request.header.height) return false;
    const auto [wantedWidth, wantedHeight] = Image::decodedSize(width, height, request.shown);
    info.scale_num = jpegEighths(width, height, wantedWidth, wantedHeight);
    info.scale_denom = 8;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    auto& progress = *reinterpret_cast<JpegProgress*>(info.progress);
    progress.blocksAllowed = budget::kScanPasses * blocksOf(info) +
                             budget::kScanBlocksPerByte * static_cast<std::int64_t>(request.bytes.size());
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

// The memory of every coefficient of every component, which a progressive decoder keeps until its last scan: each
// component in blocks of 8 x 8 samples of 2 bytes, its rows and columns of blocks rounded up to whole units of
// the interleaved scans. `frame` is the frame header from its marker on.
std::int64_t coefficientBytes(std::span<const std::uint8_t> frame, std::int64_t width, std::int64_t height) {
    const int components = static_cast<int>(numberAt(frame, 9, 1, true));
    int most[2] = {1, 1};
    for (int index = 0; index < components; ++index) {
        const std::uint32_t sampling = numberAt(frame, 11 + 3 * index, 1, true);
        most[0] = std::max<int>(most[0], static_cast<int>(sampling >> 4));
        most[1] = std::max<int>(most[1], static_cast<int>(sampling & 15));
    }
    std::int64_t bytes = 0;
    for (int index = 0; index < components; ++index) {
        const std::uint32_t sampling = numberAt(frame, 11 + 3 * index, 1, true);
        const auto blocks = [](std::int64_t side, int factor, int largest) {
            const std::int64_t samples = (side * factor + largest - 1) / largest;
            const std::int64_t count = (samples + 7) / 8;
            return factor > 0 ? (count + factor - 1) / factor * factor : count;
        };
        bytes += blocks(width, static_cast<int>(sampling >> 4), most[0]) *
                 blocks(height, static_cast<int>(sampling & 15), most[1]) * 64 * 2;
    }
    return bytes;
}

// The segments up to the first scan: each gives its marker and where it starts.
template <typename Visit>
void walkSegments(const std::function<std::span<const std::uint8_t>(std::uint64_t, std::size_t)>& read,
                  const Visit& visit) {
    for (std::uint64_t at = 2;;) {
        const std::span<const std::uint8_t> marker = read(at, 4);
        if (marker.size() < 2 || marker[0] != 0xFF) return;
        // Fill bytes may stand before a marker.
        if (marker[1] == 0xFF) {
            ++at;
            continue;
        }
        if (marker.size() < 4 || marker[1] == kScan || marker[1] == kEnd || marker[1] == kStart) return;
        const std::uint32_t length = numberAt(marker, 2, 2, true);
        if (length < 2 || !visit(marker[1], at, length)) return;
        at += 2 + length;
    }
}

}  // namespace

std::string jpegHead(const std::function<std::span<const std::uint8_t>(std::uint64_t, std::size_t)>& read) {
    std::string exif, frame;
    const auto take = [&](std::uint64_t at, std::uint32_t length) {
        const std::span<const std::uint8_t> bytes = read(at, 2 + length);
        return std::string(bytes.begin(), bytes.end());
    };
    walkSegments(read, [&](int marker, std::uint64_t at, std::uint32_t length) {
        if (marker == kExif && exif.empty() && startsWith(read(at + 4, kExifSignature.size()), 0, kExifSignature))
            exif = take(at, length);
        if (!isFrameHeader(marker)) return true;
        frame = take(at, length);
        return false;
    });
    return frame.empty() ? "" : "\xFF\xD8" + exif + frame;
}

Header jpegHeader(std::span<const std::uint8_t> bytes) {
    const auto read = [bytes](std::uint64_t at, std::size_t length) {
        return at >= bytes.size() ? std::span<const std::uint8_t>()
                                  : bytes.subspan(at, std::min(length, bytes.size() - at));
    };
    Header header;
    int orientation = 1;
    walkSegments(read, [&](int marker, std::uint64_t at, std::uint32_t length) {
        const std::span<const std::uint8_t> body = read(at + 4, length - 2);
        if (marker == kExif && orientation == 1 && startsWith(body, 0, kExifSignature))
            orientation = exifOrientation(body.subspan(kExifSignature.size()));
        if (!isFrameHeader(marker)) return true;
        if (body.size() < 6) return false;
        header.width = numberAt(body, 3, 2, true);
        header.height = numberAt(body, 1, 2, true);
        // Each block of eight by eight pixels costs at least a bit.
        header.leastFile = ((header.width + 7) / 8) * ((header.height + 7) / 8) / 8;
        header.scalesInEighths = true;
        header.orientation = orientation;
        // The progressive kinds keep every coefficient until the last scan.
        if ((marker & 3) == 2) header.workBytes = coefficientBytes(read(at, 2 + length), header.width, header.height);
        return false;
    });
    return header;
}

int jpegEighths(std::int64_t width, std::int64_t height, int wantedWidth, int wantedHeight) {
    for (int eighths = 1; eighths < 8; ++eighths) {
        if ((width * eighths + 7) / 8 >= wantedWidth && (height * eighths + 7) / 8 >= wantedHeight) return eighths;
    }
    return 8;
}

Image decodeJpeg(Request& request) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = leaveJpeg;
    error.manager.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&info);
    JpegProgress progress{{JpegProgress::monitor, 0, 0, 0, 0}, &request};
    info.progress = &progress.manager;
    JpegWork work{request, {}, nullptr, {}};
    const bool decoded = runJpeg(info, error, work);
    jpeg_destroy_decompress(&info);
    if (decoded) return std::move(work.image);
    return request.refuse(progress.stopped == Image::Refusal::None ? Image::Refusal::Damaged : progress.stopped);
}

}  // namespace qm::decode
