#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/PixelAllocator.h"

namespace qm {

using PixelBytes = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

// A picture in memory: 8-bit RGBA with premultiplied alpha, rows from the top. A plain value that
// touches no shared state, so any thread may decode its own.
class Image {
public:
    // Larger pictures are refused by every decoder, so that a hostile file cannot exhaust memory: no side longer
    // than many a phone's GPU takes in one texture, and no more pixels than 4096 x 3072, which a photo of a phone's
    // camera (4032 x 3024) that a pupil may choose as an avatar still fits. The sides are read from the header, and
    // a file too short to hold the pixels it declares is refused too, before anything is allocated.
    static constexpr int kMaxSide = 4096;
    static constexpr std::int64_t kMaxPixels = std::int64_t{4096} * 3072;
    // What the largest picture takes. An animation may keep no more, its frames and its canvas together.
    static constexpr std::int64_t kMaxBytes = kMaxPixels * 4;
    static bool fits(std::int64_t width, std::int64_t height) {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
    }

    Image() = default;
    // A transparent picture.
    Image(int width, int height);

    // Decodes a PNG, JPEG, WebP or BMP, told by its content. Anything else, a GIF included (see
    // GifSprite), leaves the image empty and answers false. `path` is used as it stands: resolve it
    // with FileUtils on the main thread first.
    bool initWithFile(const std::string& path);
    bool initWithData(std::span<const std::uint8_t> bytes);
    // The sides that a picture of a kind that initWithData reads declares in `head`, the start of its file.
    // Nothing when `head` is not such a picture or ends before its size.
    static std::optional<std::pair<int, int>> declaredSize(std::span<const std::uint8_t> head);
    void releaseData();

    // Writes a JPEG when the path ends in ".jpg", else a PNG. Meant for opaque pictures.
    bool saveToFile(const std::string& path) const;

    bool isEmpty() const { return pixels_.empty(); }
    bool isOpaque() const;
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    // Transparent outside the picture.
    Color pixelAt(int x, int y) const;
    std::uint8_t* row(int y) { return pixels_.data() + rowOffset(y); }
    const std::uint8_t* row(int y) const { return pixels_.data() + rowOffset(y); }

private:
    std::size_t rowOffset(int y) const { return static_cast<std::size_t>(y) * width_ * 4; }

    int width_ = 0;
    int height_ = 0;
    PixelBytes pixels_;
};

}  // namespace qm
