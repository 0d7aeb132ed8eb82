#pragma once

#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace qm {

// A node that shows one picture, stretched over its content size and anchored at its centre.
class Sprite : public Node {
public:
    // Shows nothing until it is given a frame.
    static RefPtr<Sprite> create();
    // Null when the frame or file is missing, which SpriteFrameCache::onMissing is told of.
    static RefPtr<Sprite> createWithFrameName(const std::string& name);
    static RefPtr<Sprite> createWithFile(const std::string& file);
    // The same for a picture that may well be absent: null, quietly.
    static RefPtr<Sprite> tryFrameName(const std::string& name);
    static RefPtr<Sprite> tryFile(const std::string& file);
    // Null for a null frame.
    static RefPtr<Sprite> createWithFrame(RefPtr<SpriteFrame> frame);

    Sprite();

    // The sprite takes the frame's size. Null shows nothing.
    void setSpriteFrame(RefPtr<SpriteFrame> frame);
    // False, with the sprite unchanged, when the frame is missing.
    bool setFrameName(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // Empty unless the frame came from the cache.
    std::string getFrameName() const;

    // Mirrors the picture only, not the children.
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const Transform& world) override;

private:
    RefPtr<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace qm
