/*
 * Draws a picture as a grid of three by three quads whose outer rows and columns keep their size
 * while the middle takes up the rest. Each axis is described by four cuts, once in the picture and
 * once on the node. Both sets are made anew at each draw, so a changed size, frame or stretch area
 * needs no other step.
 */
#include "engine/render/NineSlice.h"

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"

namespace qm {
namespace {

using Cuts = std::array<float, 4>;

// Where the picture's cuts fall along a side of `length`. The ends shrink only when they do not fit.
Cuts stretch(const Cuts& source, float length) {
    const float first = source[1];
    const float last = source[3] - source[2];
    // Ends of 10 and 10 on a length of 15 are squeezed by 0.75, giving cuts at 0, 7.5, 7.5 and 15:
    // the middle vanishes and the ends meet without overlapping.
    const float squeeze = first + last > length ? length / (first + last) : 1;
    return {0, first * squeeze, length - last * squeeze, length};
}

Rect cell(const Cuts& x, const Cuts& y, int column, int row) {
    return {x[column], y[row], x[column + 1] - x[column], y[row + 1] - y[row]};
}

Rect middleThird(const Size& size) {
    return {size.width / 3, size.height / 3, size.width / 3, size.height / 3};
}

}  // namespace

RefPtr<NineSlice> NineSlice::create(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getFrame(frameName);
    if (!frame) return nullptr;
    return makeRef<NineSlice>(frame);
}

RefPtr<NineSlice> NineSlice::create(const std::string& frameName, const Size& size) {
    auto slice = create(frameName);
    if (slice) slice->setSize(size);
    return slice;
}

// The frame must not be null, as its size is read at once. The stretch area is worked out from the
// member, since the parameter has been moved from by then.
NineSlice::NineSlice(RefPtr<SpriteFrame> frame)
    : frame_(std::move(frame)), stretchArea_(middleThird(frame_->getSize())) {
    setAnchor(anchor::kCenter);
    setSize(frame_->getSize());
}

bool NineSlice::setFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getFrame(name);
    if (!frame) return false;
    frame_ = frame;
    // An area set for the old frame is lost here, so setStretchArea has to follow a change of
    // frame.
    stretchArea_ = middleThird(frame->getSize());
    return true;
}

void NineSlice::draw(Renderer& renderer, const Transform& world) {
    const Size size = this->size();
    if (size.width <= 0 || size.height <= 0 || !renderer.isVisible({{}, size}, world, globalZ())) return;

    const Cuts sourceX{0, stretchArea_.x, stretchArea_.right(), frame_->getSize().width};
    const Cuts sourceY{0, stretchArea_.y, stretchArea_.top(), frame_->getSize().height};
    const Cuts x = stretch(sourceX, size.width);
    const Cuts y = stretch(sourceY, size.height);
    const Tint tint = Tint::of(displayedColor());
    std::array<Quad, 9> quads;
    for (int i = 0; i < 9; ++i) {
        // Counts along the rows from the bottom: 5 is column 2 of row 1, the right edge. The same
        // cell is taken from both sets of cuts, which ties each part of the picture to its place.
        quads[i] =
            makeQuad(cell(x, y, i % 3, i / 3), frame_->textureAreaOf(cell(sourceX, sourceY, i % 3, i / 3)), tint);
    }
    renderer.draw(frame_->getTexture(), quads, world, globalZ());
}

}  // namespace qm
