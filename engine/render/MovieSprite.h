#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace qm {

class Movie;

// A sprite that plays an animation round and round while it is on stage.
class MovieSprite : public Sprite {
public:
    // Loads the file here and now; null, quietly, when the file is missing or no animation. Pictures from outside
    // come loaded off the main thread instead (PictureLoader).
    static RefPtr<MovieSprite> create(const std::string& file);
    static RefPtr<MovieSprite> create(std::unique_ptr<Movie> movie);

    explicit MovieSprite(std::unique_ptr<Movie> movie);
    ~MovieSprite() override;

    int getFrameCount() const;
    int getFrameIndex() const;

    void update(float dt) override;

private:
    // Which paints its texture.
    std::unique_ptr<Movie> movie_;
};

}  // namespace qm
