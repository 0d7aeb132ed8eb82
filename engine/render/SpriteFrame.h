#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/Texture.h"

namespace qm {

// A rectangle of a texture, and the size at which it is shown.
class SpriteFrame : public Ref {
public:
    // The whole texture at the content scale; null for a null texture.
    static RefPtr<SpriteFrame> create(RefPtr<Texture> texture);
    // `pixels` is measured from the texture's top left.
    static RefPtr<SpriteFrame> create(RefPtr<Texture> texture, const Rect& pixels, float pixelsPerUnit);

    SpriteFrame(RefPtr<Texture> texture, const Rect& pixels, float pixelsPerUnit);

    Texture* getTexture() const { return texture_.get(); }
    // In design units.
    const Size& getSize() const { return size_; }
    // In fractions of the texture, from its top left.
    const Rect& getTextureArea() const { return area_; }
    // The texture area of a part given in design units from the frame's bottom left.
    Rect textureAreaOf(const Rect& part) const;

    // The name under which the cache knows it; empty otherwise.
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    RefPtr<Texture> texture_;
    Rect area_;
    Size size_;
    std::string name_;
};

}  // namespace qm
