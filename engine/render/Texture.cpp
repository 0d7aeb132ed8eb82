#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

#include "engine/scene/Stage.h"

namespace qm {
namespace {

// Textures may be made on worker threads.
std::atomic<std::size_t> heldBytes;

std::size_t bytesOf(int width, int height, Texture::Usage usage) {
    const auto base = std::size_t(width) * std::size_t(height) * 4;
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

Texture::Texture(Image image, Usage usage)
    : image_(std::move(image)),
      usage_(usage),
      width_(image_.getWidth()),
      height_(image_.getHeight()),
      opaque_(usage != Usage::Changing && image_.isOpaque()),
      dirtyEnd_(height_) {
    heldBytes.fetch_add(bytesOf(width_, height_, usage_), std::memory_order_relaxed);
}

Texture::~Texture() {
    heldBytes.fetch_sub(bytesOf(width_, height_, usage_), std::memory_order_relaxed);
    if (const auto retired = retiredNames_.lock()) retired->push_back(glName_);
}

Size Texture::getContentSize() const {
    const float scale = Stage::getInstance()->contentScale();
    return {width_ / scale, height_ / scale};
}

Image& Texture::edit(int firstRow, int rowCount) {
    const bool clean = !hasPendingEdit();
    dirtyBegin_ = clean ? firstRow : std::min(dirtyBegin_, firstRow);
    dirtyEnd_ = clean ? firstRow + rowCount : std::max(dirtyEnd_, firstRow + rowCount);
    return image_;
}

}  // namespace qm
