#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Quad.h"
#include "engine/render/Texture.h"

namespace qm {

// Frame pixels, from the bottom left.
struct PixelBox {
    int left = 0, bottom = 0, right = 0, top = 0;

    bool isEmpty() const { return left >= right || bottom >= top; }
    int area() const { return (right - left) * (top - bottom); }
    PixelBox intersection(const PixelBox& other) const;
    PixelBox joined(const PixelBox& other) const;
    bool operator==(const PixelBox&) const = default;
};

// A box around every pixel that the quad may touch.
PixelBox reachOf(const Quad& quad, const PixelBox& scissor);

// One frame, ready for the GPU: quads in frame pixels, and the batches that draw them in order.
struct DrawList {
    enum class Operation : std::uint8_t {
        Blend,
        Cover,         // every pixel is opaque
        ClearStencil,  // clears `stencilBit` inside the scissor; has no quads
        WriteStencil,  // sets `stencilBit` where alpha is above the threshold
    };

    struct State {
        Operation operation = Operation::Blend;
        std::uint8_t stencilBit = 0;
        std::uint8_t stencilTest = 0;  // the bits that must be set for a pixel to be drawn
        float alphaThreshold = 0;
        float globalZ = 0;
        PixelBox scissor;

        bool operator==(const State&) const = default;
    };

    struct Batch {
        State state;
        RefPtr<Texture> texture;  // null for plain colour
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
        int strip = -1;  // of a texture sent in strips (`Texture::spreadUpload`), as the painter draws it
    };

    std::span<const Quad> quadsOf(const Batch& batch) const {
        return std::span(quads).subspan(batch.firstQuad, batch.quadCount);
    }
    PixelBox reachOf(const Batch& batch) const;

    int width = 0;
    int height = 0;
    std::vector<Quad> quads;
    std::vector<Batch> batches;
    // Textures that would be drawn but are still on their way to the GPU (`Texture::spreadUpload`).
    std::vector<RefPtr<Texture>> uploads;
};

}  // namespace qm
