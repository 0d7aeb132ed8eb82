#pragma once

#include <algorithm>
#include <numbers>

#include "tools/art/paint/Color.h"
#include "tools/art/paint/Image.h"

namespace qm::art {

inline constexpr double kPi = std::numbers::pi;

// A rectangle measured from the top left, as cairo does.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;

    static Box around(double cx, double cy, double w, double h) { return {cx - w / 2, cy - h / 2, w, h}; }
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    double side() const { return std::min(w, h); }
    Box inset(double by) const { return inset(by, by); }
    Box inset(double dx, double dy) const { return {x + dx, y + dy, w - 2 * dx, h - 2 * dy}; }
    Box moved(double dx, double dy) const { return {x + dx, y + dy, w, h}; }
    Box scaled(double by) const { return around(cx(), cy(), w * by, h * by); }
    Box square() const { return around(cx(), cy(), side(), side()); }
    // A part of the box, given in fractions of it.
    Box part(double left, double top, double width, double height) const {
        return {x + w * left, y + h * top, w * width, h * height};
    }
};

// A cairo context on an image, with the shapes that recipes are made of. A shape call adds to the current path;
// fill and stroke use it up.
class Canvas {
public:
    explicit Canvas(const Image& image) : cr_(cairo_create(image.surface())) {}
    ~Canvas() { cairo_destroy(cr_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    operator cairo_t*() const { return cr_; }

    Canvas& rounded(const Box& box, double radius);
    Canvas& oval(const Box& box);
    // `inner` is the radius of the notches as a fraction of that of the points.
    Canvas& star(const Box& box, int points, double inner);
    // Corners in fractions of the box.
    Canvas& polygon(const Box& box, std::initializer_list<std::pair<double, double>> corners);

    void use(Color color);
    void use(const Fill& fill, double x0, double y0, double x1, double y1);
    // A gradient runs down the path's bounds, or across them.
    void fill(const Fill& fill, bool across = false);
    void stroke(Color color, double width);
    // Fills the path grown by `by` all round, which also rounds its corners.
    void fillGrown(const Fill& fill, double by);
    void glow(const Box& box, Color color, double core);

    void paint(const Image& image, double x = 0, double y = 0, double opacity = 1);
    void paintSilhouette(const Image& image, Color color, double x = 0, double y = 0);

private:
    void useOnPath(const Fill& fill, bool across);

    cairo_t* cr_;
};

}  // namespace qm::art
