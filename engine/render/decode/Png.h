#pragma once

#include <cstdint>
#include <span>

#include "engine/render/Image.h"
#include "engine/render/decode/Bytes.h"

namespace qm::decode {

// PNG of every depth and colour type, read row by row unless it is interlaced.

Header pngHeader(std::span<const std::uint8_t> bytes);
Image decodePng(Request& request);

}  // namespace qm::decode
