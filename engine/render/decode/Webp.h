#pragma once

#include <cstdint>
#include <span>

#include "engine/render/Image.h"
#include "engine/render/decode/Bytes.h"

namespace qm::decode {

// A still WebP, lossy or lossless, scaled by its decoder.

// The canvas that the first chunk declares.
Header webpHeader(std::span<const std::uint8_t> bytes);
Image decodeWebp(Request& request);

}  // namespace qm::decode
