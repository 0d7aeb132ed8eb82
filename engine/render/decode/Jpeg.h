#pragma once

#include <cstdint>
#include <span>

#include "engine/render/Image.h"
#include "engine/render/decode/Bytes.h"

namespace qm::decode {

// JPEG: baseline, progressive and arithmetic coded, grey, YCbCr, RGB and CMYK. The decoder scales in eighths while it
// decodes, the shrinker does the rest.

// What the frame header declares, found by walking the segments before it.
Header jpegHeader(std::span<const std::uint8_t> bytes);
// Empty when the file holds no picture that can be decoded.
Image decodeJpeg(std::span<const std::uint8_t> bytes, const Image::Shown& shown);

}  // namespace qm::decode
