/*
 * Holds pixels in cairo image surfaces and reads or writes them directly for blurring, greying,
 * tile copying and saving. Each pixel is a 32-bit word with alpha in the top byte and colours
 * already multiplied by it, so no channel may exceed alpha. Since cairo may hold back drawing or
 * cache pixels, the methods flush a surface before touching its memory and mark it dirty after
 * changing it. All of them reach the pixels through row().
 */
#include "tools/art/paint/Image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qm::art {
namespace {

// One box blur along `count` values that lie `stride` apart.
void blurLine(uint8_t* values, int count, int stride, int radius, std::vector<int>& sums) {
    // sums[i] is the total of the first i original values, so the line can be overwritten in place
    // without disturbing later windows.
    sums.assign(count + 1, 0);
    for (int i = 0; i < count; ++i) sums[i + 1] = sums[i] + values[i * stride];
    for (int i = 0; i < count; ++i) {
        // The divisor stays the full window even where the window is cut off, so whatever lies
        // beyond the ends counts as zero. With radius 1, 90 90 90 becomes 60 90 60.
        values[i * stride] = (sums[std::min(count, i + radius + 1)] - sums[std::max(0, i - radius)]) / (2 * radius + 1);
    }
}

}  // namespace

Image::Image(int width, int height) : Image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

// Takes ownership of the surface. Cairo reports failure through a surface in an error state, not a
// null pointer, so this one check serves both creation and loading, and surface_ releases the
// surface when it throws.
Image::Image(cairo_surface_t* surface) : surface_(surface, cairo_surface_destroy) {
    if (const auto status = cairo_surface_status(surface)) throw std::runtime_error(cairo_status_to_string(status));
}

Image Image::load(const std::filesystem::path& png) {
    return Image(cairo_image_surface_create_from_png(png.c_str()));
}

// The stride is in bytes, hence the cast after the addition. No range check is made; y == height()
// gives the end pointer that desaturate and save rely on.
uint32_t* Image::row(int y) const {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface()) +
                                       static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface()));
}

Image Image::blurred(double radius) const {
    const int w = width(), h = height();
    std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
    cairo_surface_flush(surface());
    // One pass can cross all rows because ARGB32 rows are four bytes a pixel with no padding.
    std::transform(row(0), row(0) + alpha.size(), alpha.begin(), [](uint32_t pixel) { return pixel >> 24; });
    // A radius of 6 gives a box of 3, so each pass averages 7 pixels. Running two passes makes the
    // falloff smoother than a single box would.
    const int box = std::max(1, static_cast<int>(std::lround(radius / 2)));
    std::vector<int> sums;
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) blurLine(&alpha[static_cast<size_t>(y) * w], w, 1, box, sums);
        for (int x = 0; x < w; ++x) blurLine(&alpha[x], h, w, box, sums);
    }
    Image result(w, h);
    // The parameter is 32 bits wide and unsigned so that shifting 255 up by 24 does not overflow
    // an int.
    std::transform(alpha.begin(), alpha.end(), result.row(0), [](uint32_t value) { return value << 24; });
    cairo_surface_mark_dirty(result.surface());
    return result;
}

void Image::desaturate() {
    cairo_surface_flush(surface());
    std::for_each(row(0), row(height()), [](uint32_t& pixel) {
        const uint32_t alpha = pixel >> 24;
        const uint32_t light = ((pixel >> 16 & 255) * 30 + (pixel >> 8 & 255) * 59 + (pixel & 255) * 11) / 100;
        // A fifth of the way to white, which in premultiplied form is alpha itself. Opaque black
        // becomes 51, then 49 in green and 48 in blue for a warm grey, and no channel can exceed
        // alpha.
        const uint32_t grey = (light * 4 + alpha) / 5;
        pixel = alpha << 24 | grey << 16 | (grey * 98 / 100) << 8 | grey * 95 / 100;
    });
    cairo_surface_mark_dirty(surface());
}

void Image::placeExtruded(const Image& tile, int x, int y) {
    cairo_surface_flush(tile.surface());
    const int w = tile.width(), h = tile.height();
    // Lines -1 and h repeat the first and last rows. The caller must leave a free pixel on every
    // side of a non-empty tile, as nothing here checks the bounds.
    for (int line = -1; line <= h; ++line) {
        const uint32_t* from = tile.row(std::clamp(line, 0, h - 1));
        uint32_t* to = row(y + line) + x;
        std::copy(from, from + w, to);
        to[-1] = from[0];
        to[w] = from[w - 1];
    }
    cairo_surface_mark_dirty(surface());
}

void Image::save(const std::filesystem::path& file) const {
    const bool png = file.extension() == ".png";
    const std::unique_ptr<GdkPixbuf, void (*)(void*)> pixels(
        gdk_pixbuf_new(GDK_COLORSPACE_RGB, png, 8, width(), height()), g_object_unref);
    cairo_surface_flush(surface());
    for (int y = 0; y < height(); ++y) {
        uint8_t* out =
            gdk_pixbuf_get_pixels(pixels.get()) + static_cast<size_t>(y) * gdk_pixbuf_get_rowstride(pixels.get());
        std::for_each(row(y), row(y + 1), [&](uint32_t pixel) {
            const uint32_t alpha = pixel >> 24;
            for (const int shift : {16, 8, 0}) {
                // With value 64 and alpha 128, JPEG gets 64 + 127 = 191, while PNG needs the
                // multiplication undone: (64 * 255 + 64) / 128 = 128. The modulo test catches
                // alpha 0, which would divide by zero, and 255, where nothing changes.
                const uint32_t value = pixel >> shift & 255;
                // JPEG has no transparency, so it is laid on white.
                *out++ = !png ? value + 255 - alpha : alpha % 255 == 0 ? value : (value * 255 + alpha / 2) / alpha;
            }
            if (png) *out++ = alpha;
        });
    }
    if (!gdk_pixbuf_save(pixels.get(), file.c_str(), png ? "png" : "jpeg", nullptr, png ? "compression" : "quality",
                         png ? "3" : "90", nullptr)) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace qm::art
