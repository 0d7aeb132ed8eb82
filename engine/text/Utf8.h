#pragma once

#include <string>
#include <string_view>

namespace qm {

// The code points of a text; each malformed sequence reads as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

constexpr bool isUtf8Continuation(char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace qm
