/*
 * Reads a colour from hex text: the length after the '#' picks the form, and a channel comes from
 * two digit positions.
 */
#include "ui/text/HexColor.h"

namespace qm {
namespace {

int charTo16(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return 0;
}

}  // namespace

std::optional<Color> parseHexColor(std::string_view text) {
    if (!text.starts_with('#')) return std::nullopt;
    text.remove_prefix(1);
    const auto channel = [text](int high, int low) { return charTo16(text[high]) * 16 + charTo16(text[low]); };
    switch (text.size()) {
        // One digit serves as both halves of its channel, so "f" gives 15 * 16 + 15 = 255 and "8"
        // gives 136.
        case 3: return Color{channel(0, 0), channel(1, 1), channel(2, 2)};
        case 6: return Color{channel(0, 1), channel(2, 3), channel(4, 5)};
        case 8: return Color{channel(0, 1), channel(2, 3), channel(4, 5), channel(6, 7)};
        default: return std::nullopt;
    }
}

}  // namespace qm
