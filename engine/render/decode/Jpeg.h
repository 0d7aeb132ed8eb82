#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/decode/Bytes.h"

// JPEG: baseline, progressive and arithmetic coded, grey, YCbCr, RGB and CMYK. The decoder scales in eighths while it
// decodes, the shrinker does the rest.
namespace qm::decode {

// What the frame header declares, found by walking the segments before it, with the orientation of the camera's
// EXIF segment.
Header jpegHeader(std::span<const std::uint8_t> bytes);
// The segments that jpegHeader reads, after the start of the file: the first EXIF segment and the frame header,
// however far into a file of any length they lie. `read(at, length)` gives what the file holds there, fewer bytes at
// its end. Empty when there is no frame header.
std::string jpegHead(const std::function<std::span<const std::uint8_t>(std::uint64_t at, std::size_t length)>& read);
// The smallest scale in eighths at which the decoder still gives at least the wanted sides.
int jpegEighths(std::int64_t width, std::int64_t height, int wantedWidth, int wantedHeight);
Image decodeJpeg(Request& request);

}  // namespace qm::decode
