#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace qm {

class GifMovie;

// A sprite that plays a GIF file round and round while it is on stage.
class GifSprite : public Sprite {
public:
    // Null, quietly, when the file is missing or no GIF.
    static RefPtr<GifSprite> create(const std::string& file);

    explicit GifSprite(std::unique_ptr<GifMovie> movie);
    ~GifSprite() override;

    int getFrameCount() const;
    int getFrameIndex() const;

    void update(float dt) override;

private:
    // Which paints its texture.
    std::unique_ptr<GifMovie> movie_;
};

}  // namespace qm
