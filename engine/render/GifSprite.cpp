#include "engine/render/GifSprite.h"

#include <algorithm>

#include "engine/io/FileUtils.h"
#include "engine/render/GifMovie.h"

namespace qm {

RefPtr<GifSprite> GifSprite::create(const std::string& file) {
    auto movie = GifMovie::load(FileUtils::getInstance()->fullPath(file));
    if (!movie) return nullptr;
    return makeRef<GifSprite>(std::move(movie));
}

GifSprite::GifSprite(std::unique_ptr<GifMovie> movie)
    : movie_(std::move(movie)), texture_(Texture::create(movie_->getCanvas(), Texture::Usage::Changing)) {
    setSpriteFrame(SpriteFrame::create(texture_));
    if (getFrameCount() > 1) scheduleUpdate();
}

GifSprite::~GifSprite() = default;

int GifSprite::getFrameCount() const {
    return movie_->getFrameCount();
}

int GifSprite::getFrameIndex() const {
    return movie_->getFrameIndex();
}

void GifSprite::update(float dt) {
    movie_->play(dt);
    const GifMovie::Area changed = movie_->takeChanges();
    if (changed.isEmpty()) return;
    const Image& canvas = movie_->getCanvas();
    Image& shown = texture_->edit(changed.top, changed.bottom - changed.top);
    for (int y = changed.top; y < changed.bottom; ++y)
        std::copy_n(canvas.row(y) + changed.left * 4, (changed.right - changed.left) * 4,
                    shown.row(y) + changed.left * 4);
}

}  // namespace qm
