/*
 * Tells an animation from other files by its first bytes, lets the GIF decoder and then the WebP
 * one try to load it, and does the arithmetic on the rectangles that describe changes to a canvas.
 * The first decoder to return a movie ends the search.
 */
#include "engine/render/Movie.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

#include "engine/render/decode/GifMovie.h"
#include "engine/render/decode/WebpMovie.h"

namespace qm {
namespace {

// Enough of a file to tell an animation by.
constexpr std::size_t kHeadBytes = 32;

// The length is checked first, so a head shorter than the text is refused without reading past its
// end.
bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
    return bytes.size() >= at + text.size() && std::equal(text.begin(), text.end(), bytes.begin() + at);
}

}  // namespace

bool Movie::isAnimation(std::span<const std::uint8_t> head) {
    return startsWith(head, 0, "GIF8") || WebpMovie::isAnimation(head);
}

bool Movie::isAnimationFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::array<char, kHeadBytes> head{};
    file.read(head.data(), head.size());
    // Only the bytes that were read are judged, so the zeros that pad a short file's head are not
    // taken for its content.
    return isAnimation({reinterpret_cast<const std::uint8_t*>(head.data()), static_cast<std::size_t>(file.gcount())});
}

std::unique_ptr<Movie> Movie::load(const std::string& path, std::int64_t allowance) {
    if (auto movie = GifMovie::load(path, allowance)) return movie;
    if (auto movie = WebpMovie::load(path, allowance)) return movie;
    return nullptr;
}

bool Movie::Area::contains(const Area& other) const {
    return other.isEmpty() ||
           (left <= other.left && top <= other.top && right >= other.right && bottom >= other.bottom);
}

void Movie::Area::add(const Area& other) {
    // An empty area may have any coordinates, so it must not reach the min and max below, which
    // would stretch the result towards them.
    if (other.isEmpty()) return;
    if (isEmpty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

Movie::Area Movie::Area::within(const Area& other) const {
    const Area common{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                      std::min(bottom, other.bottom)};
    // Areas that do not meet give crossed sides, such as left 10 and right 5. They become the zero
    // area, so that all such results compare equal.
    return common.isEmpty() ? Area{} : common;
}

}  // namespace qm
