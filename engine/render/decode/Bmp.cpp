#include "engine/render/decode/Bmp.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "engine/render/decode/Shrinker.h"

namespace qm::decode {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;

// SDL keeps the text of a thread's last error, and frees it only for the threads that it started itself.
struct SdlThreadData {
    ~SdlThreadData() { SDL_TLSCleanup(); }
};

// The one copy that is kept is made straight from the decoder's surface, or the shrinker's from its rows.
Image fromSurface(SDL_Surface* surface, const Image::Shown& shown) {
    if (!surface) return {};
    Image whole(surface->w, surface->h);
    const Surface target(SDL_CreateRGBSurfaceWithFormatFrom(whole.row(0), surface->w, surface->h, 32, surface->w * 4,
                                                            SDL_PIXELFORMAT_RGBA32),
                         SDL_FreeSurface);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    if (!target || SDL_BlitSurface(surface, nullptr, target.get(), nullptr) != 0) return {};
    premultiply(whole.row(0), surface->w * surface->h);
    Target scaled(surface->w, surface->h, shown);
    if (scaled.image.getWidth() == surface->w && scaled.image.getHeight() == surface->h) return whole;
    Shrinker shrinker(surface->w, surface->h, scaled.image);
    for (int y = 0; y < surface->h; ++y) shrinker.add(whole.row(y));
    shrinker.finish();
    return std::move(scaled.image);
}

}  // namespace

// A picture stored row by row must hold every row. A run-length coded one may stop early, but a run stands for at
// most 255 pixels of one row in two bytes, so a file with fewer bytes than that for every row leaves most of its
// picture undefined, and is refused as a PNG or JPEG too short for its size is. One that carries a JPEG or a PNG
// (compression 4 or 5), or compresses otherwise, is not read, and is refused from its header.
Header bmpHeader(std::span<const std::uint8_t> bytes) {
    // The oldest header has 16-bit sides and no compression.
    const bool core = numberAt(bytes, 14, 4, false) == 12;
    const auto height = static_cast<std::int32_t>(numberAt(bytes, 22, 4, false));
    Header header =
        core ? Header{numberAt(bytes, 18, 2, false), numberAt(bytes, 20, 2, false)}
             : Header{static_cast<std::int32_t>(numberAt(bytes, 18, 4, false)), std::abs(std::int64_t{height})};
    const std::uint32_t bits = numberAt(bytes, core ? 24 : 28, 2, false);
    const std::uint32_t compression = core ? 0 : numberAt(bytes, 30, 4, false);
    // The decoder's surface and the picture made from it.
    header.workBytes = 8 * header.width * header.height;
    if (!Image::fits(header.width, header.height)) return header;
    const std::uint64_t offset = numberAt(bytes, 10, 4, false);
    if (compression == 0 || compression == 3 || compression == 6) {
        const std::uint64_t row = (header.width * bits + 7) / 8, stride = (header.width * bits + 31) / 32 * 4;
        header.leastFile = offset + stride * (header.height - 1) + row;
    } else if (compression == 1 || compression == 2) {
        header.leastFile = offset + header.height * ((header.width + 254) / 255) * 2;
    } else {
        header.readable = false;
    }
    return header;
}

Image decodeBmp(Request& request) {
    thread_local const SdlThreadData freedWithTheThread;
    const std::span<const std::uint8_t> bytes = request.bytes;
    const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const Stream stream(SDL_RWFromConstMem(bytes.data(), size), SDL_RWclose);
    if (!stream) return {};
    const Surface surface(IMG_LoadBMP_RW(stream.get()), SDL_FreeSurface);
    if (!surface || surface->w != request.header.width || surface->h != request.header.height) return {};
    return fromSurface(surface.get(), request.shown);
}

}  // namespace qm::decode
