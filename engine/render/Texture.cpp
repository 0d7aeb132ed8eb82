#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/scene/Stage.h"

namespace qm {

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
      dirtyEnd_(height_) {}

Texture::~Texture() {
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
