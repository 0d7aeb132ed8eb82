#include "tests/support/JpegFiles.h"

// clang-format off
#include <cstdio>  // before the JPEG library, which uses it
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace qm::test {
namespace {

std::string bigEndian16(std::size_t number) {
    return {static_cast<char>(number >> 8 & 0xFF), static_cast<char>(number & 0xFF)};
}

std::string segment(int marker, const std::string& body) {
    if (body.size() + 2 > 0xFFFF) throw std::length_error("a JPEG segment holds at most 65533 bytes");
    return std::string{'\xFF', static_cast<char>(marker)} + bigEndian16(body.size() + 2) + body;
}

// The grain of test::paintPhoto, a row at a time.
void paintRow(std::vector<JSAMPLE>& row, int width, int height, int y, int components, const JpegShape& shape) {
    for (int x = 0; x < width; ++x) {
        std::uint32_t hash = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                             static_cast<std::uint32_t>(shape.seed) * 83492791u;
        hash = (hash ^ hash >> 13) * 0x5bd1e995;
        const int bases[] = {x * 255 / width, y * 255 / height, 96 + shape.seed * 30};
        for (int channel = 0; channel < components; ++channel) {
            const int grain = shape.grain ? static_cast<int>(hash >> channel * 8 & 63) - 32 : 0;
            row[static_cast<std::size_t>(x) * components + channel] =
                static_cast<JSAMPLE>(std::clamp(shape.grain ? bases[channel] + grain : 128, 0, 255));
        }
    }
}

std::string encode(const JpegShape& shape, int components) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = shape.width;
    info.image_height = shape.height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (components == 3) {
        const int sampling = shape.fullColour ? 1 : 2;
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = sampling;
    }
    if (shape.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(shape.width) * components);
    JSAMPROW rows = row.data();
    while (info.next_scanline < info.image_height) {
        paintRow(row, shape.width, shape.height, static_cast<int>(info.next_scanline), components, shape);
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(output), size);
    std::free(output);
    return bytes;
}

struct Segment {
    int marker;
    std::size_t at;   // of its 0xFF
    std::size_t end;  // past its entropy-coded data, for a scan
};

// The segments of a whole file, each scan with the data that follows it.
std::vector<Segment> segmentsOf(const std::string& jpeg) {
    std::vector<Segment> segments;
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(jpeg[at]); };
    for (std::size_t at = 2; at + 4 <= jpeg.size() && byte(at) == 0xFF;) {
        const int marker = byte(at + 1);
        if (marker == 0xD9) break;
        std::size_t end = at + 2 + (byte(at + 2) << 8 | byte(at + 3));
        if (marker == 0xDA) {
            while (end + 1 < jpeg.size() &&
                   !(byte(end) == 0xFF && byte(end + 1) != 0 && (byte(end + 1) & 0xF8) != 0xD0))
                ++end;
        }
        segments.push_back({marker, at, end});
        at = end;
    }
    return segments;
}

}  // namespace

std::string makeJpeg(const JpegShape& shape) {
    return encode(shape, 3);
}

std::string withSegments(const std::string& jpeg, const std::string& segments) {
    std::size_t at = 2;
    if (jpeg.compare(2, 2, "\xFF\xE0") == 0)
        at += 2 + (static_cast<std::uint8_t>(jpeg[4]) << 8 | static_cast<std::uint8_t>(jpeg[5]));
    return jpeg.substr(0, at) + segments + jpeg.substr(at);
}

std::string exifSegment(int orientation, bool littleEndian) {
    const auto number = [&](std::uint32_t value, int size) {
        std::string bytes;
        for (int index = 0; index < size; ++index) {
            const int shift = littleEndian ? 8 * index : 8 * (size - 1 - index);
            bytes += static_cast<char>(value >> shift & 0xFF);
        }
        return bytes;
    };
    // Two entries of the first directory, in the order of their tags: the make, a text kept past the directory, and
    // the orientation, a short kept in the entry itself.
    const std::string make = "Quillmoor Camera";
    const std::uint32_t makeAt = 8 + 2 + 2 * 12 + 4;
    std::string tiff = (littleEndian ? "II" : "MM") + number(42, 2) + number(8, 4) + number(2, 2);
    tiff += number(0x010F, 2) + number(2, 2) + number(make.size() + 1, 4) + number(makeAt, 4);
    tiff += number(0x0112, 2) + number(3, 2) + number(1, 4) + number(orientation, 2) + number(0, 2);
    tiff += number(0, 4) + make + '\0';
    return segment(0xE1, std::string("Exif\0\0", 6) + tiff);
}

std::string profileSegments(std::size_t bytes) {
    constexpr std::size_t kLargest = 65519;  // what a segment holds after its signature and numbering
    const std::size_t count = (bytes + kLargest - 1) / kLargest;
    std::string segments;
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t part = std::min(kLargest, bytes - index * kLargest);
        std::string body = std::string("ICC_PROFILE\0", 12) + static_cast<char>(index + 1) + static_cast<char>(count);
        for (std::size_t at = 0; at < part; ++at) body += static_cast<char>((index * kLargest + at) * 31 % 251);
        segments += segment(0xE2, body);
    }
    return segments;
}

std::string xmpSegment(std::size_t bytes) {
    std::string packet = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>";
    while (packet.size() + 40 < bytes) packet += "<rdf:li>an edit of the picture</rdf:li>";
    return segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + packet + "</x:xmpmeta>");
}

std::string emptyScansJpeg(int width, int height, std::size_t bytes) {
    const std::string flat = encode({.width = width, .height = height, .progressive = true, .grain = false}, 1);
    const std::vector<Segment> segments = segmentsOf(flat);
    // The first scan of the lowest AC band, with the table that comes before it.
    std::string repeated;
    for (std::size_t index = 0; index < segments.size(); ++index) {
        const Segment& scan = segments[index];
        if (scan.marker != 0xDA) continue;
        // After the count of components, two bytes for each.
        const std::size_t components = static_cast<std::uint8_t>(flat[scan.at + 4]);
        if (flat[scan.at + 5 + 2 * components] == 0) continue;
        const std::size_t from = index > 0 && segments[index - 1].marker == 0xC4 ? segments[index - 1].at : scan.at;
        repeated = flat.substr(from, scan.end - from);
        break;
    }
    if (repeated.empty()) throw std::logic_error("the progressive file has no AC scan");
    std::string file = flat.substr(0, flat.size() - 2);
    while (file.size() + repeated.size() + 2 <= bytes) file += repeated;
    return file + "\xFF\xD9";
}

}  // namespace qm::test
