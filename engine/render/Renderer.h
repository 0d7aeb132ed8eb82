#pragma once

#include <span>
#include <vector>

#include "engine/render/DrawList.h"

namespace qm {

// Collects what the nodes draw into a DrawList: it joins quads that share a texture and drops what
// cannot be seen. It makes no GL call.
class Renderer {
public:
    // `viewport` is the part of the frame, in pixels, that the design area fills.
    void begin(const Size& frameSize, const Rect& viewport, const Size& designSize);
    const DrawList& end();

    // `texture` may be null for plain colour. Quads are in the coordinates that `world` maps from.
    // A global z other than 0 draws before or after the whole tree, outside all clipping.
    void draw(Texture* texture, std::span<const Quad> quads, const Transform& world, float globalZ = 0);
    void draw(Texture* texture, const Quad& quad, const Transform& world, float globalZ = 0);

    // Whether any of the rectangle would show; lets a node skip building its quads.
    bool isVisible(const Rect& rect, const Transform& world, float globalZ = 0) const;
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The nearest world position that lies on a pixel's corner.
    Vec2 snapToPixel(Vec2 worldPoint) const;

    // Clips to the rectangle, inside the clipping in force, until `popClip`.
    void pushScissor(const Rect& rect, const Transform& world);
    // What is drawn between these two calls does not show, but clips what follows until `popClip`.
    void beginStencil(float alphaThreshold);
    void endStencil();
    void popClip();
    bool isAllClipped() const { return clips_.back().scissor.isEmpty(); }

    // A white disc with a smooth edge, centred, its radius this fraction of the texture's side. The wide
    // margin keeps the edge smooth even when it is drawn a few pixels across.
    static constexpr float kDiscRadius = 0.25f;
    Texture* discTexture();

private:
    struct Bounds;

    Vec2 toPixels(Vec2 worldPoint) const { return worldPoint * pixelsPerUnit_ + pixelOrigin_; }
    Bounds boundsOf(const Rect& rect, const Transform& world) const;
    DrawList::State stateAt(float globalZ) const;
    void drawOne(Texture* texture, const Quad& quad, const Transform& world, DrawList::State state);
    void dropCoveredBatches();

    DrawList list_;
    std::vector<DrawList::State> clips_;
    float pixelsPerUnit_ = 1;
    Vec2 pixelOrigin_;
    std::size_t stencilStart_ = 0;  // the batch that clears the stencil being written
    RefPtr<Texture> disc_;
};

}  // namespace qm
