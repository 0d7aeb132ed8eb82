/*
 * Decodes in one forward pass, each turn of the loop yielding one code point and, on request, its
 * byte offset.
 */
#include "engine/text/Utf8.h"

#include <bit>

namespace qm {

std::u32string decodeUtf8(std::string_view text, std::vector<std::size_t>* starts) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string characters;
    for (std::size_t at = 0; at < text.size();) {
        if (starts) starts->push_back(at);
        const auto lead = static_cast<unsigned char>(text[at++]);
        // The leading one bits give the sequence length: 0xE4 has three, and the mask 0x0F keeps
        // its low four bits.
        const int length = std::countl_one(lead);
        char32_t character = lead & (0x7F >> length);
        int read = 1;
        for (; read < length && at < text.size() && isUtf8Continuation(text[at]); ++read) {
            character = character << 6 | (text[at++] & 0x3F);
        }
        // A stray continuation byte has length 1 and so fails here.
        const bool wellFormed = length == 0 || (length >= 2 && length <= 4 && read == length);
        characters += wellFormed ? character : kReplacement;
    }
    return characters;
}

}  // namespace qm
