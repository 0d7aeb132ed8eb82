/*
 * Gives 2D layout its value types in floats: points, sizes, rectangles with y pointing up, and
 * affine maps. Rectangles are built from a point and a size and borrow their arithmetic. Maps
 * combine with `*`, carry points or whole rectangles across with `apply`, and lead back through
 * `inverse`. Nearly all of it can run at compile time.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>

namespace qm {

// Any built-in number, so that coordinates can be written as {960, height / 2} without casts.
template <class T>
concept Number = std::integral<T> || std::floating_point<T>;

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    // Everything is stored as float, so integers beyond 2^24 may be rounded.
    constexpr Vec2(Number auto x, Number auto y) : x(static_cast<float>(x)), y(static_cast<float>(y)) {}

    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float dot(Vec2 other) const { return x * other.x + y * other.y; }
    // hypot does not overflow where x * x would.
    float length() const { return std::hypot(x, y); }
    float distanceTo(Vec2 other) const { return (other - *this).length(); }
    // The zero vector stays zero instead of being divided by 0; (3, 4) becomes (0.6, 0.8).
    Vec2 normalized() const { return length() > 0 ? *this / length() : Vec2{}; }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(Number auto width, Number auto height)
        : width(static_cast<float>(width)), height(static_cast<float>(height)) {}

    constexpr Size operator*(float factor) const { return {width * factor, height * factor}; }
    constexpr Size operator/(float divisor) const { return {width / divisor, height / divisor}; }
    constexpr bool operator==(const Size&) const = default;

    constexpr Vec2 center() const { return {width / 2, height / 2}; }
    // One side of zero or less is enough, so negative sizes count as empty too.
    constexpr bool empty() const { return width <= 0 || height <= 0; }
};

// (x, y) is the lower left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(Number auto x, Number auto y, Number auto width, Number auto height)
        : Rect(Vec2{x, y}, Size{width, height}) {}
    constexpr Rect(Vec2 origin, Size size) : x(origin.x), y(origin.y), width(size.width), height(size.height) {}

    constexpr bool operator==(const Rect&) const = default;

    constexpr Vec2 origin() const { return {x, y}; }
    constexpr Size size() const { return {width, height}; }
    constexpr Vec2 center() const { return origin() + size().center(); }
    constexpr float right() const { return x + width; }
    constexpr float top() const { return y + height; }
    constexpr bool empty() const { return size().empty(); }

    // Edges count as inside.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= right() && p.y >= y && p.y <= top(); }
    // Touching edges count: boxes spanning 0 to 10 and 10 to 20 intersect, although their
    // `intersection` has width 0 and is empty.
    constexpr bool intersects(const Rect& other) const {
        return x <= other.right() && other.x <= right() && y <= other.top() && other.y <= top();
    }
    // Empty when the two do not overlap.
    constexpr Rect intersection(const Rect& other) const {
        const float left = std::max(x, other.x);
        const float bottom = std::max(y, other.y);
        // Sides are clamped at 0, so boxes that lie apart give an empty result rather than a
        // negative size. (0, 0, 10, 10) with (6, 4, 10, 10) gives left 6, bottom 4, width 10 - 6 =
        // 4 and height 10 - 4 = 6.
        return {left, bottom, std::max(0.f, std::min(right(), other.right()) - left),
                std::max(0.f, std::min(top(), other.top()) - bottom)};
    }
    // The center stays in place. A negative margin shrinks, and beyond half a side the size turns
    // negative: width 10 with margin -6 gives -2, which `empty` reports.
    constexpr Rect grown(float margin) const {
        return {x - margin, y - margin, width + 2 * margin, height + 2 * margin};
    }
};

// The affine map (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Transform {
    // The defaults are the identity, which leaves every point where it is.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // The upright box around the mapped rectangle.
    constexpr Rect apply(const Rect& rect) const {
        // An affine map takes the center to the center of the result, so only the box's size is
        // left to find. Each side adds up what both edges of the rectangle contribute to it: a
        // quarter turn (a 0, b 1, c -1, d 0) makes a 4 x 2 rectangle 2 wide and 4 high.
        const Vec2 center = apply(rect.center());
        // Written out because std::abs is not constexpr in C++20.
        const auto magnitude = [](float value) { return value < 0 ? -value : value; };
        const Size size{magnitude(a * rect.width) + magnitude(c * rect.height),
                        magnitude(b * rect.width) + magnitude(d * rect.height)};
        return {center - size.center(), size};
    }

    // `inner` first, then this.
    constexpr Transform operator*(const Transform& inner) const {
        // The order matters. A shift by 10 in x times a scale of 2 takes (1, 1) to (2, 2) and then
        // to (12, 2); the other way round the shift is scaled as well, giving (22, 2).
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    // A collapsed map (scale 0) has no inverse: it sends every point far outside any node.
    constexpr Transform inverse() const {
        const float det = a * d - b * c;
        // With all four factors 0 the point no longer matters and only the shift remains; it also
        // avoids dividing by 0.
        if (det == 0) return {0, 0, 0, 0, -1e9f, -1e9f};
        // For a scale of 2 with tx 10, det is 4, so a becomes 2 / 4 = 0.5 and tx becomes -20 / 4 =
        // -5; 12 then maps back to 6 - 5 = 1.
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
};

// The usual anchors.
namespace anchor {
// Fractions of a size with y pointing up: 0 is the left or bottom edge and 1 the right or top.
inline constexpr Vec2 kBottomLeft{0, 0}, kBottom{0.5, 0}, kBottomRight{1, 0};
inline constexpr Vec2 kLeft{0, 0.5}, kCenter{0.5, 0.5}, kRight{1, 0.5};
inline constexpr Vec2 kTopLeft{0, 1}, kTop{0.5, 1}, kTopRight{1, 1};
}  // namespace anchor

}  // namespace qm
