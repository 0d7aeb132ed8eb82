#pragma once

#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace qm {

// A picture that fills its content size by stretching only its middle, so that corners and edges keep
// their shape. Anchored at its centre; it starts at the frame's size.
class NineSlice : public Node {
public:
    // Null when the frame is missing.
    static RefPtr<NineSlice> create(const std::string& frameName);
    static RefPtr<NineSlice> create(const std::string& frameName, const Size& size);

    explicit NineSlice(RefPtr<SpriteFrame> frame);

    // Keeps the size. False, with nothing changed, when the frame is missing.
    bool setFrameName(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    // The part that stretches, in design units from the frame's bottom left; the middle third unless set.
    void setStretchArea(const Rect& area) { stretchArea_ = area; }

    void draw(Renderer& renderer, const Transform& world) override;

private:
    RefPtr<SpriteFrame> frame_;
    Rect stretchArea_;
};

}  // namespace qm
