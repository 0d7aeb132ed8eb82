#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace qm::art {

// Premultiplied ARGB pixels that cairo can draw on. Copies share their pixels.
class Image {
public:
    Image(int width, int height);
    static Image load(const std::filesystem::path& png);

    int width() const { return cairo_image_surface_get_width(surface()); }
    int height() const { return cairo_image_surface_get_height(surface()); }
    cairo_surface_t* surface() const { return surface_.get(); }
    uint32_t* row(int y) const;

    // The silhouette in black, softened over `radius` pixels.
    Image blurred(double radius) const;
    // Drains the colour and lifts the darks, as on a disabled button.
    void desaturate();
    // Copies `tile` in and repeats its edge once all round, so that filtering never reads a neighbour.
    void placeExtruded(const Image& tile, int x, int y);
    // Writes PNG or JPEG, by the extension.
    void save(const std::filesystem::path& file) const;

private:
    explicit Image(cairo_surface_t* surface);

    std::shared_ptr<cairo_surface_t> surface_;
};

}  // namespace qm::art
