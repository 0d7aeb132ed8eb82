#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The code points of a text; each malformed sequence reads as U+FFFD. With `starts`, the byte at which each begins.
std::u32string decodeUtf8(std::string_view text, std::vector<std::size_t>* starts = nullptr);

constexpr bool isUtf8Continuation(char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace qm
