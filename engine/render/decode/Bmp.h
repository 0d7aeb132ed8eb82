#pragma once

#include <cstdint>
#include <span>

#include "engine/render/Image.h"
#include "engine/render/decode/Bytes.h"

namespace qm::decode {

// BMP of every depth, which SDL decodes whole.

Header bmpHeader(std::span<const std::uint8_t> bytes);
Image decodeBmp(Request& request);

}  // namespace qm::decode
