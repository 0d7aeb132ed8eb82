/*
 * Shows a GIF as a sprite: the movie is loaded before the node is made, so a file that gives no
 * movie yields null, and each update passes the elapsed time on to the movie.
 */
#include "engine/render/GifSprite.h"

#include "engine/io/FileUtils.h"
#include "engine/render/GifMovie.h"

namespace qm {

RefPtr<GifSprite> GifSprite::create(const std::string& file) {
    auto movie = GifMovie::load(FileUtils::getInstance()->fullPath(file));
    if (!movie) return nullptr;
    return makeRef<GifSprite>(std::move(movie));
}

GifSprite::GifSprite(std::unique_ptr<GifMovie> movie) : movie_(std::move(movie)) {
    setSpriteFrame(SpriteFrame::create(movie_->getTexture()));
    // A movie of one frame has nothing to move on to, so it asks for no updates.
    if (getFrameCount() > 1) scheduleUpdate();
}

// Defaulted here, where GifMovie is a complete type, because the unique_ptr has to delete it.
GifSprite::~GifSprite() = default;

int GifSprite::getFrameCount() const {
    return movie_->getFrameCount();
}

int GifSprite::getFrameIndex() const {
    return movie_->getFrameIndex();
}

void GifSprite::update(float dt) {
    movie_->play(dt);
    movie_->takeChanges();
}

}  // namespace qm
