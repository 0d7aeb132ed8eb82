/*
 * Holds a picture's pixels until they go to the GPU, and keeps a running total of the bytes that
 * living textures take there. The constructors add `bytesOf` to the total and the destructor takes
 * it off again, so whatever changes the sides in between must correct the total too.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Budgets.h"
#include "engine/scene/Stage.h"

namespace qm {
namespace {

// Textures may be made on worker threads.
std::atomic<std::size_t> heldBytes;

std::size_t bytesOf(int width, int height, Texture::Usage usage, Texture::Format format) {
    const auto base = std::size_t(width) * std::size_t(height) * (format == Texture::Format::Alpha ? 1 : 4);
    // The smaller copies add a quarter, a sixteenth and so on, about a third in all: 64 by 64 in
    // Rgba is 16384 bytes, or 21845 mipmapped.
    return usage == Texture::Usage::Mipmapped ? base + base / 3 : base;
}

}  // namespace

std::size_t Texture::bytesHeld() {
    return heldBytes.load(std::memory_order_relaxed);
}

RefPtr<Texture> Texture::create(Image image, Usage usage) {
    if (image.isEmpty()) return nullptr;
    return makeRef<Texture>(std::move(image), usage);
}

RefPtr<Texture> Texture::createPatched(int width, int height, Format format) {
    if (width <= 0 || height <= 0) return nullptr;
    return makeRef<Texture>(width, height, format);
}

RefPtr<Texture> Texture::createArriving(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto texture = makeRef<Texture>(Image(), Usage::Still);
    texture->width_ = width;
    texture->height_ = height;
    texture->arrived_ = false;
    // The constructor counted an empty image, so the promised size is added here.
    heldBytes.fetch_add(bytesOf(width, height, Usage::Still, Format::Rgba), std::memory_order_relaxed);
    return texture;
}

void Texture::arrive(Image image, bool opaque) {
    if (arrived_ || image.isEmpty()) return;
    // Taken off while the sides are still the promised ones: 100 by 50 takes off 20000 bytes, and
    // a picture of 200 by 100 then adds 80000.
    heldBytes.fetch_sub(bytesOf(width_, height_, usage_, format_), std::memory_order_relaxed);
    image_ = std::move(image);
    width_ = image_.getWidth();
    height_ = image_.getHeight();
    heldBytes.fetch_add(bytesOf(width_, height_, usage_, format_), std::memory_order_relaxed);
    opaque_ = opaque;
    dirtyBegin_ = 0;
    dirtyEnd_ = height_;
    arrived_ = true;
}

void Texture::spreadUpload() {
    // An arriving texture has no pixels before `arrive`, so a call made earlier spreads nothing.
    stripsLeft_ = usage_ == Usage::Still && !image_.isEmpty() &&
                  bytesOf(width_, height_, usage_, format_) > budget::kUploadBytesPerFrame;
}

// Members are initialised in the order of their declaration, `image_` first, so the sides and
// opacity are read from it after the move. A changing texture does not start as opaque, since an
// edit may bring in alpha.
Texture::Texture(Image image, Usage usage)
    : image_(std::move(image)),
      usage_(usage),
      width_(image_.getWidth()),
      height_(image_.getHeight()),
      opaque_(usage != Usage::Changing && image_.isOpaque()),
      dirtyEnd_(height_) {
    heldBytes.fetch_add(bytesOf(width_, height_, usage_, format_), std::memory_order_relaxed);
}

Texture::Texture(int width, int height, Format format)
    : usage_(Usage::Patched), format_(format), width_(width), height_(height), opaque_(false), dirtyEnd_(0) {
    heldBytes.fetch_add(bytesOf(width_, height_, usage_, format_), std::memory_order_relaxed);
}

Texture::~Texture() {
    heldBytes.fetch_sub(bytesOf(width_, height_, usage_, format_), std::memory_order_relaxed);
    if (const auto retired = retiredNames_.lock()) {
        // The first strip's name is also `glName_`, so adding both would retire it twice.
        if (strips_.empty()) retired->push_back(glName_);
        retired->insert(retired->end(), strips_.begin(), strips_.end());
    }
}

std::size_t Texture::bytesKept() const {
    std::size_t bytes = static_cast<std::size_t>(image_.getWidth()) * image_.getHeight() * 4;
    for (const Patch& patch : patches_) bytes += patch.pixels.size();
    return bytes;
}

Size Texture::getContentSize() const {
    const float scale = Stage::getInstance()->contentScale();
    return {width_ / scale, height_ / scale};
}

Image& Texture::edit(int firstRow, int rowCount) {
    const bool clean = dirtyBegin_ == dirtyEnd_;
    // One range covers all edits: rows 10 to 20 and then 40 to 50 leave 10 to 50 to send. A clean
    // range starts afresh, so its old bounds do not widen the new one.
    dirtyBegin_ = clean ? firstRow : std::min(dirtyBegin_, firstRow);
    dirtyEnd_ = clean ? firstRow + rowCount : std::max(dirtyEnd_, firstRow + rowCount);
    return image_;
}

void Texture::patch(int x, int y, const Image& picture) {
    const int width = picture.getWidth(), height = picture.getHeight();
    // A picture that would cross an edge is left out whole, not clipped.
    if (usage_ != Usage::Patched || picture.isEmpty() || x < 0 || y < 0 || x + width > width_ || y + height > height_)
        return;
    Patch& laid = patches_.emplace_back(Patch{x, y, width, height, {}});
    const std::uint8_t* first = picture.row(0);
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    if (format_ == Format::Rgba) {
        laid.pixels.assign(first, first + pixels * 4);
        return;
    }
    laid.pixels.resize(pixels);
    // Alpha is the last of a pixel's four bytes, so the pixel at index 2 gives byte 11.
    for (std::size_t at = 0; at < pixels; ++at) laid.pixels[at] = first[at * 4 + 3];
}

}  // namespace qm
