#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace qm {

// A colour as the GPU takes it: premultiplied by its alpha.
struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    static Tint of(Color color, int opacity = 255) {
        const int alpha = color.a * opacity / 255;
        return Tint{color.r, color.g, color.b, 255}.faded(alpha);
    }
    Tint faded(int opacity) const {
        const auto scale = [opacity](int value) { return static_cast<std::uint8_t>((value * opacity + 127) / 255); };
        return {scale(r), scale(g), scale(b), scale(a)};
    }
    // Adds its light to what lies beneath instead of covering it.
    Tint additive() const { return {r, g, b, 0}; }
    bool isInvisible() const { return (r | g | b | a) == 0; }
};

struct Vertex {
    Vec2 position;
    Vec2 uv;  // fractions of the texture from its top left
    Tint tint;
};

// Four corners in order around the shape. A triangle repeats its last corner.
using Quad = std::array<Vertex, 4>;

// An upright rectangle that shows `area` of a texture.
inline Quad makeQuad(const Rect& rect, const Rect& area, Tint tint) {
    return {{{{rect.x, rect.y}, {area.x, area.top()}, tint},
             {{rect.right(), rect.y}, {area.right(), area.top()}, tint},
             {{rect.right(), rect.top()}, {area.right(), area.y}, tint},
             {{rect.x, rect.top()}, {area.x, area.y}, tint}}};
}

}  // namespace qm
