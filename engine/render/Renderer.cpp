/*
 * Turns a frame's draw calls into a list of quads in frame pixels and batches that refer to them
 * by index. `begin` empties the list and makes the screen the bottom entry of `clips_`; scissors
 * and stencils push further states, each of which `popClip` takes off again. Draws are culled
 * against the current state and join the last batch where they can. `end` puts the batches in
 * order of globalZ.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Disc.h"

namespace qm {

using Operation = DrawList::Operation;

// The upright box around some points, in frame pixels.
struct Renderer::Bounds {
    // Starting inside out lets the first point set every edge, and a box without points touches
    // nothing.
    static constexpr float kFar = std::numeric_limits<float>::infinity();
    float left = kFar, bottom = kFar, right = -kFar, top = -kFar;

    void add(Vec2 point) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        bottom = std::min(bottom, point.y);
        top = std::max(top, point.y);
    }
    bool touches(const PixelBox& box) const {
        return left < right && bottom < top && left < box.right && right > box.left && bottom < box.top &&
               top > box.bottom;
    }
    // The pixels of `box` whose centres lie inside.
    PixelBox within(const PixelBox& box) const {
        if (!touches(box)) return {};
        const auto fit = [](float edge, int low, int high) {
            // Pixel 10 has its centre at 10.5, so a left edge of 10.4 rounds to 10 and keeps it,
            // while 10.6 rounds to 11 and leaves it out. Clamping first keeps distant edges within
            // the range of an int.
            return static_cast<int>(std::lround(std::clamp<float>(edge, low, high)));
        };
        return {fit(left, box.left, box.right), fit(bottom, box.bottom, box.top), fit(right, box.left, box.right),
                fit(top, box.bottom, box.top)};
    }
};

namespace {

// Below this many pixels, skipping the blend saves less than a batch of its own costs.
constexpr float kLargeQuad = 200 * 200;

bool isOpaque(const Texture* texture, const Quad& quad) {
    return (!texture || texture->isOpaque()) &&
           std::ranges::all_of(quad, [](const Vertex& vertex) { return vertex.tint.a == 255; });
}

// Exact equality is enough: a quad that misses it, even by a quarter turn, is still drawn and
// merely drops no batches.
bool isUpright(const Quad& quad) {
    return quad[0].position.y == quad[1].position.y && quad[1].position.x == quad[2].position.x &&
           quad[2].position.y == quad[3].position.y && quad[3].position.x == quad[0].position.x;
}

}  // namespace

void Renderer::begin(const Size& frameSize, const Rect& viewport, const Size& designSize) {
    list_.width = static_cast<int>(frameSize.width);
    list_.height = static_cast<int>(frameSize.height);
    list_.quads.clear();
    list_.batches.clear();
    list_.uploads.clear();
    pixelsPerUnit_ = viewport.width / designSize.width;
    pixelOrigin_ = viewport.origin();

    DrawList::State screen;
    // Clips to the design area, so nothing shows in any margin the frame has around it.
    screen.scissor = boundsOf({{}, designSize}, {}).within({0, 0, list_.width, list_.height});
    clips_.assign(1, screen);
}

const DrawList& Renderer::end() {
    const auto globalZ = [](const DrawList::Batch& batch) { return batch.state.globalZ; };
    // The sort must be stable, so that batches of equal globalZ keep the order of their calls.
    // Quads stay where they are, since batches find them by index.
    if (!std::ranges::is_sorted(list_.batches, {}, globalZ)) std::ranges::stable_sort(list_.batches, {}, globalZ);
    return list_;
}

void Renderer::draw(Texture* texture, std::span<const Quad> quads, const Transform& world, float globalZ) {
    const DrawList::State state = stateAt(globalZ);
    for (const Quad& quad : quads) drawOne(texture, quad, world, state);
}

void Renderer::draw(Texture* texture, const Quad& quad, const Transform& world, float globalZ) {
    drawOne(texture, quad, world, stateAt(globalZ));
}

void Renderer::drawOne(Texture* texture, const Quad& local, const Transform& world, DrawList::State state) {
    if (local[0].tint.isInvisible() || (texture && !texture->hasArrived())) return;
    Quad quad = local;
    Bounds bounds;
    for (Vertex& vertex : quad) {
        vertex.position = toPixels(world.apply(vertex.position));
        bounds.add(vertex.position);
    }
    if (!bounds.touches(state.scissor)) return;
    if (texture && !texture->canDraw()) {
        // Only textures that would be seen get here, after the culling, and each is listed once.
        // The quad itself is left out of this frame.
        if (std::ranges::find(list_.uploads, texture, &RefPtr<Texture>::get) == list_.uploads.end())
            list_.uploads.emplace_back(texture);
        return;
    }

    const bool large = (bounds.right - bounds.left) * (bounds.top - bounds.bottom) > kLargeQuad;
    if (large && state.operation == Operation::Blend && isOpaque(texture, quad)) {
        state.operation = Operation::Cover;
        // Earlier batches may go only if this quad hides the whole screen, so it must be outside
        // any clip, at the default depth, upright and filling the scissor.
        const bool unclipped = clips_.size() == 1 && state.globalZ == 0;
        if (unclipped && isUpright(quad) && bounds.within(state.scissor) == state.scissor) dropCoveredBatches();
    }

    auto& batches = list_.batches;
    // The last test matters after batches were dropped while their quads stayed. If the last batch
    // ends at quad 2 but the list holds 5, a new quad at index 5 cannot extend it.
    const bool joins = !batches.empty() && batches.back().texture.get() == texture && batches.back().state == state &&
                       batches.back().firstQuad + batches.back().quadCount == list_.quads.size();
    if (!joins) batches.push_back({state, texture, list_.quads.size(), 0});
    ++batches.back().quadCount;
    list_.quads.push_back(quad);
}

// An opaque backdrop hides whatever was drawn before it.
void Renderer::dropCoveredBatches() {
    // Batches with a higher globalZ are drawn later, on top, and survive. While one does, its
    // `firstQuad` must stay valid, so the quads are cleared only when no batch is left.
    std::erase_if(list_.batches, [](const DrawList::Batch& batch) { return batch.state.globalZ <= 0; });
    if (list_.batches.empty()) list_.quads.clear();
}

DrawList::State Renderer::stateAt(float globalZ) const {
    // Sorting would part a quad with its own globalZ from the stencil batches around it, so it
    // takes the unclipped screen state instead. A stencil's shape ignores globalZ, to stay between
    // its clearing and the content it clips.
    if (globalZ == 0 || clips_.back().operation == Operation::WriteStencil) return clips_.back();
    DrawList::State state = clips_.front();
    state.globalZ = globalZ;
    return state;
}

Renderer::Bounds Renderer::boundsOf(const Rect& rect, const Transform& world) const {
    Bounds bounds;
    for (const float x : {rect.x, rect.right()}) {
        for (const float y : {rect.y, rect.top()}) bounds.add(toPixels(world.apply(Vec2{x, y})));
    }
    return bounds;
}

bool Renderer::isVisible(const Rect& rect, const Transform& world, float globalZ) const {
    return boundsOf(rect, world).touches(stateAt(globalZ).scissor);
}

Vec2 Renderer::snapToPixel(Vec2 worldPoint) const {
    const Vec2 pixel = toPixels(worldPoint);
    // Goes back from pixels to world units: at 2 pixels a unit and origin 0, pixel 20.6 rounds to
    // 21 and returns as 10.5.
    return (Vec2{std::round(pixel.x), std::round(pixel.y)} - pixelOrigin_) / pixelsPerUnit_;
}

void Renderer::pushScissor(const Rect& rect, const Transform& world) {
    DrawList::State state = clips_.back();
    // Fitting into the current scissor means that nested clips can only shrink it.
    state.scissor = boundsOf(rect, world).within(state.scissor);
    clips_.push_back(state);
}

// Each depth of nesting owns one stencil bit.
void Renderer::beginStencil(float alphaThreshold) {
    DrawList::State state = clips_.back();
    // `stencilTest` is a run of low ones, so adding 1 gives the next free bit: 0 gives 1, 1 gives
    // 2, 3 gives 4.
    state.stencilBit = static_cast<std::uint8_t>(state.stencilTest + 1);
    state.alphaThreshold = alphaThreshold;
    state.operation = Operation::ClearStencil;
    stencilStart_ = list_.batches.size();
    // This batch has no quads; its `firstQuad` marks where the stencil's shape begins, for
    // `endStencil` to measure. Only one start is remembered, so a stencil has to be ended before
    // the next begins.
    list_.batches.push_back({state, nullptr, list_.quads.size(), 0});
    state.operation = Operation::WriteStencil;
    clips_.push_back(state);
}

// Nothing shows outside the stencil's box, so only that is cleared, and the children are culled to it.
void Renderer::endStencil() {
    DrawList::Batch& clear = list_.batches[stencilStart_];
    Bounds bounds;
    for (const Quad& quad : std::span(list_.quads).subspan(clear.firstQuad)) {
        for (const Vertex& vertex : quad) bounds.add(vertex.position);
    }
    clear.state.scissor = bounds.within(clear.state.scissor);
    // Replaces the writing state that `beginStencil` pushed, so a single `popClip` ends the whole
    // clip. The new bit joins the outer ones: a test of 1 with bit 2 becomes 3.
    clips_.back() = {.stencilTest = static_cast<std::uint8_t>(clear.state.stencilTest | clear.state.stencilBit),
                     .scissor = clear.state.scissor};
    // Takes back the clearing and the shape's batches; their quads stay behind unused.
    if (isAllClipped()) list_.batches.resize(stencilStart_);
}

void Renderer::popClip() {
    clips_.pop_back();
}

Texture* Renderer::discTexture() {
    constexpr int kSide = 256;
    // Made on first use and then kept. The value is 0.5 at the radius and falls by 1 for each
    // texel outwards, which softens the edge.
    if (!disc_) disc_ = makeDisc(kSide, [](float distance) { return kDiscRadius * kSide + 0.5f - distance; });
    return disc_.get();
}

}  // namespace qm
