/*
 * Shows a movie's canvas texture as a sprite's frame and drives the movie from the sprite's
 * updates.
 */
#include "engine/render/MovieSprite.h"

#include "engine/io/FileUtils.h"
#include "engine/render/Movie.h"

namespace qm {

RefPtr<MovieSprite> MovieSprite::create(const std::string& file) {
    return create(Movie::load(FileUtils::getInstance()->fullPath(file)));
}

RefPtr<MovieSprite> MovieSprite::create(std::unique_ptr<Movie> movie) {
    if (!movie) return nullptr;
    return makeRef<MovieSprite>(std::move(movie));
}

MovieSprite::MovieSprite(std::unique_ptr<Movie> movie) : movie_(std::move(movie)) {
    // Set once: later frames are painted into this same texture.
    setSpriteFrame(SpriteFrame::create(movie_->getTexture()));
    if (getFrameCount() > 1) scheduleUpdate();
}

// Defined here because deleting the movie needs its complete type, which the header only declares.
MovieSprite::~MovieSprite() = default;

int MovieSprite::getFrameCount() const {
    return movie_->getFrameCount();
}

int MovieSprite::getFrameIndex() const {
    return movie_->getFrameIndex();
}

void MovieSprite::update(float dt) {
    movie_->play(dt);
    // Called for its effect, after play, so that the texture takes what was just painted.
    movie_->takeChanges();
}

}  // namespace qm
