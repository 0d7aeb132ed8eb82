/*
 * Draws shapes, gradients and images through a cairo context. Shape calls add closed outlines to
 * the current path and return the canvas, so several can be chained into one fill. The fill and
 * stroke calls then consume that path, while glow and the image calls ignore it and leave it in
 * place. Colours and gradients are set as the context's source, which stays set until the next
 * call replaces it.
 */
#include "tools/art/paint/Canvas.h"

#include <cmath>

namespace qm::art {
namespace {

void addStop(cairo_pattern_t* gradient, double at, Color color) {
    cairo_pattern_add_color_stop_rgba(gradient, at, color.r, color.g, color.b, color.a);
}

}  // namespace

Canvas& Canvas::rounded(const Box& box, double radius) {
    if (box.side() <= 0) return *this;
    // At most half the shorter side: a 100x40 box with radius 50 gets 20, which makes its ends
    // half circles.
    const double r = std::clamp(radius, 0.0, box.side() / 2);
    // Without a new sub-path, cairo would draw a line from the previous shape to the first arc.
    // The arcs themselves are joined by the straight edges.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, box.right() - r, box.y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, box.right() - r, box.bottom() - r, r, 0, kPi / 2);
    cairo_arc(cr_, box.x + r, box.bottom() - r, r, kPi / 2, kPi);
    cairo_arc(cr_, box.x + r, box.y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr_);
    return *this;
}

Canvas& Canvas::oval(const Box& box) {
    // A zero side would give a scale that cannot be inverted and put the context into an error
    // state.
    if (box.side() <= 0) return *this;
    cairo_save(cr_);
    cairo_translate(cr_, box.cx(), box.cy());
    cairo_scale(cr_, box.w / 2, box.h / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr_);
    // The path keeps its stretched points, but the scale is undone here so that a later stroke has
    // an even width.
    cairo_restore(cr_);
    return *this;
}

Canvas& Canvas::star(const Box& box, int points, double inner) {
    cairo_new_sub_path(cr_);
    for (int i = 0; i < 2 * points; ++i) {
        // Even corners are points and odd ones notches, clockwise from the top. Five points give
        // ten corners 36 degrees apart.
        const double reach = i % 2 ? inner / 2 : 0.5, angle = i * kPi / points;
        cairo_line_to(cr_, box.cx() + std::sin(angle) * reach * box.w, box.cy() - std::cos(angle) * reach * box.h);
    }
    cairo_close_path(cr_);
    return *this;
}

Canvas& Canvas::polygon(const Box& box, std::initializer_list<std::pair<double, double>> corners) {
    cairo_new_sub_path(cr_);
    for (const auto& [x, y] : corners) cairo_line_to(cr_, box.x + x * box.w, box.y + y * box.h);
    cairo_close_path(cr_);
    return *this;
}

void Canvas::use(Color color) {
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
}

void Canvas::use(const Fill& fill, double x0, double y0, double x1, double y1) {
    if (fill.isPlain()) return use(fill.from);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStop(gradient, 0, fill.from);
    addStop(gradient, 1, fill.to);
    cairo_set_source(cr_, gradient);
    // The context holds its own reference, so ours can go at once.
    cairo_pattern_destroy(gradient);
}

// Needs the path still in place, so it has to run before the fill that consumes it.
void Canvas::useOnPath(const Fill& fill, bool across) {
    double left, top, right, bottom;
    cairo_path_extents(cr_, &left, &top, &right, &bottom);
    use(fill, left, top, across ? right : left, across ? top : bottom);
}

void Canvas::fill(const Fill& fill, bool across) {
    useOnPath(fill, across);
    cairo_fill(cr_);
}

void Canvas::stroke(Color color, double width) {
    use(color);
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr_);
}

void Canvas::fillGrown(const Fill& fill, double by) {
    // Stroke and fill overlap, so a translucent colour is applied to the two together.
    const double opacity = std::max(fill.from.a, fill.to.a);
    // Drops the path as a fill would, and keeps the divisions below from dividing by zero.
    if (opacity <= 0) return cairo_new_path(cr_);
    if (opacity < 1) cairo_push_group(cr_);
    // The larger opacity is taken out of both colours and put back when the group is painted.
    // Opacities 0.5 and 0.25 are drawn as 1 and 0.5, then painted at 0.5.
    useOnPath({fill.from.faded(1 / opacity), fill.to.faded(1 / opacity)}, false);
    // A stroke lies half on each side of the path, so twice the width grows it by the wanted
    // amount.
    cairo_set_line_width(cr_, 2 * by);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr_);
    cairo_fill(cr_);
    if (opacity >= 1) return;
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, opacity);
}

void Canvas::glow(const Box& box, Color color, double core) {
    if (box.side() <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, box.cx(), box.cy());
    cairo_scale(cr_, box.w / 2, box.h / 2);
    cairo_pattern_t* gradient = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    for (int step = 0; step <= 8; ++step) {
        // Nine stops follow half a cosine wave from full colour to none. With a core of 0.2, step
        // 4 lies at 0.6 with half the opacity. Past the last stop the gradient stays transparent,
        // so painting everything leaves the surroundings unchanged.
        addStop(gradient, core + (1 - core) * step / 8, color.faded((1 + std::cos(step * kPi / 8)) / 2));
    }
    cairo_set_source(cr_, gradient);
    cairo_paint(cr_);
    cairo_pattern_destroy(gradient);
    cairo_restore(cr_);
}

void Canvas::paint(const Image& image, double x, double y, double opacity) {
    cairo_set_source_surface(cr_, image.surface(), x, y);
    cairo_paint_with_alpha(cr_, opacity);
}

void Canvas::paintSilhouette(const Image& image, Color color, double x, double y) {
    use(color);
    // Only the image's alpha counts here; its own colours are ignored.
    cairo_mask_surface(cr_, image.surface(), x, y);
}

}  // namespace qm::art
