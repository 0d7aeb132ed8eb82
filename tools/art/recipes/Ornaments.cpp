// Recipes for celebration: light, ribbons, seals and pedestals.
#include <cmath>

#include "tools/art/recipes/Recipes.h"

namespace qm::art {
namespace {

// Evenly spread, repeatable values from 0 to 1.
double scatter(int index, double stride) {
    // Keeps only the fraction: index 1 with stride 0.618 gives 1.118 and so 0.118. Nothing is
    // random, so the same list paints the same picture on each build.
    return std::fmod(0.5 + index * stride, 1.0);
}

void glow(Brush& b) {
    // "core" is given in percent: 15 becomes 0.15.
    b.canvas.glow(b.box, takeColor(b.args, "yellow"), b.args.number("core", 15) / 100);
}

void rays(Brush& b) {
    const Color color = takeColor(b.args, "yellow");
    const int count = static_cast<int>(b.args.number("n", 12));
    // The longer side as radius reaches past the corners, which lie at most about 0.71 of it from
    // the middle.
    const double reach = std::max(b.box.w, b.box.h);
    cairo_save(b.canvas);
    for (int i = 0; i < count; ++i) {
        cairo_move_to(b.canvas, b.box.cx(), b.box.cy());
        // Each wedge fills half of its step: with 12 rays, 15 degrees of light and then 15 of gap.
        // Moving to the middle first starts a new wedge instead of joining it to the last.
        cairo_arc(b.canvas, b.box.cx(), b.box.cy(), reach, 2 * kPi * i / count, 2 * kPi * (i + 0.5) / count);
    }
    cairo_clip(b.canvas);
    // The wedges are a clip, so one round glow shines through all of them and the rays fade
    // outwards together.
    b.canvas.glow(b.box, color.faded(0.85), 0.25);
    cairo_restore(b.canvas);
    // The bright middle comes after the restore, so it isn't cut into wedges.
    b.canvas.glow(b.box.scaled(0.65), color.lighter(0.4), 0.1);
}

// One beam, from the middle of the left edge.
void ray(Brush& b) {
    const Color color = takeColor(b.args, "yellow");
    // The colour fades to nothing from the tip on the left to the wide end on the right.
    b.canvas.polygon(b.box, {{0, 0.5}, {1, 0}, {1, 1}}).fill(Fill(color, color.faded(0)), true);
}

void drawSparkle(Canvas& canvas, const Box& box, Color color) {
    canvas.glow(box.scaled(0.8), color.faded(0.7), 0);
    cairo_move_to(canvas, box.cx(), box.y);
    for (const auto& [x, y] :
         {std::pair{box.right(), box.cy()}, {box.cx(), box.bottom()}, {box.x, box.cy()}, {box.cx(), box.y}}) {
        // Both control points lie in the middle, which pulls each side inwards and leaves four
        // sharp points. The last curve returns to the top and closes the shape.
        cairo_curve_to(canvas, box.cx(), box.cy(), box.cx(), box.cy(), x, y);
    }
    canvas.fill(color.lighter(0.75));
}

void sparkle(Brush& b) {
    drawSparkle(b.canvas, b.box, takeColor(b.args, "yellow"));
}

// A scattering of sparkles, or of coloured paper.
void sprinkle(Brush& b) {
    const char* const papers[] = {"red", "gold", "teal", "pink", "blue", "lime", "purple"};
    // "sparkles" and "confetti" share this function, and the recipe's name picks the pieces, their
    // default number and their largest size.
    const bool confetti = b.args.recipe() == "confetti";
    const Color color = takeColor(b.args, "yellow");
    const int count = static_cast<int>(b.args.number("n", confetti ? 30 : 7));
    const double largest = std::min(b.box.side() * 0.25, confetti ? 28.0 : 64.0);
    // Centres keep half the largest size away from the edge, so sparkles stay inside the box.
    const Box field = b.box.inset(largest / 2);
    for (int i = 1; i <= count; ++i) {
        const double size = largest * (0.5 + 0.5 * scatter(i, 0.618));
        cairo_save(b.canvas);
        // Size, x and y use different strides; with a shared one the pieces would line up along a
        // diagonal and grow along it.
        cairo_translate(b.canvas, field.x + field.w * scatter(i, 0.7549), field.y + field.h * scatter(i, 0.5698));
        if (confetti) {
            // The index serves as an angle in radians, which turns each piece differently.
            cairo_rotate(b.canvas, i);
            b.canvas.rounded(Box::around(0, 0, size, size / 2), 3).fill(parseColor(papers[i % std::size(papers)]));
        } else {
            drawSparkle(b.canvas, Box::around(0, 0, size, size), color);
        }
        cairo_restore(b.canvas);
    }
}

// Frame `step` of `of` in an explosion: a flash that opens into a ring of sparks.
void burst(Brush& b) {
    const Color color = takeColor(b.args, "yellow");
    // `t` is the share of the explosion that has passed: step 3 of 5 gives 0.6. "of" counts as at
    // least 1, which avoids a division by zero, and a step beyond the last is held at 1.
    const double t = std::clamp(b.args.number("step", 3) / std::max(1.0, b.args.number("of", 5)), 0.0, 1.0);
    const Box box = b.box.square();
    // The square root makes the ring open fast and then slow down: a quarter of the way through it
    // is at 0.27 of the width, and at the end at 0.42.
    const double reach = box.w * (0.12 + 0.3 * std::sqrt(t));
    b.canvas.glow(box.scaled(0.5 + 0.5 * t), color.lighter(0.4).faded(1.05 - t), 0.3);
    b.canvas.oval(Box::around(box.cx(), box.cy(), reach * 1.7, reach * 1.7))
        .stroke(color.lighter(0.6).faded(1.1 - t * 0.8), box.w * 0.06 * (1.15 - t));
    for (int i = 0; i < 12; ++i) {
        // The sparks stand 30 degrees apart and turn a little as `t` grows. Every other one is
        // smaller and closer in.
        const double angle = i * kPi / 6 + t * 0.3, distance = reach * (i % 2 ? 0.8 : 1);
        const double size = box.w * (i % 2 ? 0.14 : 0.24) * (1.15 - 0.55 * t);
        drawSparkle(
            b.canvas,
            Box::around(box.cx() + std::cos(angle) * distance, box.cy() + std::sin(angle) * distance, size, size),
            color);
    }
}

void ribbon(Brush& b) {
    const Color color = takeColor(b.args, "red");
    const double tail = std::min(b.box.h * 0.85, b.box.w * 0.17), edge = std::clamp(b.box.h * 0.025, 1.5, 5.0);
    const Box all = b.box.inset(edge + 1);
    // `rise` is how far the middle of the band arches up, and it is taken off the height first.
    // With 100 available, the rise is 12 and the band 70.4 deep, from 12 to 82.4 at its ends,
    // while the tails hang from 29.6 to 100.
    const double rise = b.args.number("arch", all.h * 0.12), depth = (all.h - rise) * 0.8;
    const Box band{all.x + tail * 0.62, all.y + rise, all.w - tail * 1.24, depth};
    // The right tail has a negative width, which mirrors the same points, so notch and fold face
    // the other way.
    for (const Box& end :
         {Box{all.x, all.bottom() - depth, tail, depth}, Box{all.right(), all.bottom() - depth, -tail, depth}}) {
        const auto trace = [&]() -> Canvas& {
            return b.canvas.polygon(end, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.3, 0.5}});
        };
        trace().fillGrown(color.darker(0.45), edge);
        trace().fill(color.darker(0.16));
        // The dark fold starts at 0.62 of the tail, just where the band begins, and looks like
        // cloth turning behind it. The band is painted later and covers its upper part.
        b.canvas.polygon(end, {{0.62, 0.74}, {1, 0.6}, {1, 1}}).fill(color.darker(0.55));
    }
    const auto arch = [&](double x0, double x1, double y) {
        cairo_line_to(b.canvas, x0, y);
        // A cubic curve whose two control points are level rises to three quarters of their
        // height, so 4/3 of `rise` puts the top of the arch exactly at `rise`.
        cairo_curve_to(b.canvas, x0 + (x1 - x0) / 3, y - rise * 4 / 3, x1 - (x1 - x0) / 3, y - rise * 4 / 3, x1, y);
    };
    const auto traceBand = [&]() -> Canvas& {
        arch(band.x, band.right(), band.y);
        // The lower edge runs from right to left, so the line that leads into it forms the band's
        // right end, and closing the path forms the left one.
        arch(band.right(), band.x, band.bottom());
        cairo_close_path(b.canvas);
        return b.canvas;
    };
    traceBand().fillGrown(color.darker(0.4), edge);
    traceBand().fill(lit(color, 0.8));
    for (const double y : {band.y + depth * 0.09, band.bottom() - depth * 0.09}) {
        arch(band.x + edge * 2, band.right() - edge * 2, y);
        b.canvas.stroke(color.lighter(0.7).faded(0.6), edge * 0.7);
    }
    // The label moves up with the arch and gets a slight bend of its own.
    const Box label = band.inset(band.w * 0.08, depth * 0.15).moved(0, -rise * 0.8);
    drawLabel(b, label, color, rise * 0.3);
}

// Paints from the back to the front: a dark edge, the lit star, a disc and its rim, then the
// label. badge and medal both end here, so "n", the number of points, works for both.
void drawSeal(Brush& b, const Box& box, Color color) {
    const int points = static_cast<int>(b.args.number("n", 14));
    b.canvas.star(box.scaled(0.9), points, 0.86).fillGrown(color.darker(0.32), box.w * 0.048);
    b.canvas.star(box.scaled(0.9), points, 0.86).fillGrown(lit(color, 1.3), box.w * 0.026);
    // The shading runs from dark to light, the reverse of a bar's, which makes the disc look
    // sunken.
    b.canvas.oval(box.scaled(0.72)).fill(Fill(color.darker(0.14), color.lighter(0.1)));
    b.canvas.oval(box.scaled(0.72)).stroke(color.lighter(0.65), box.w * 0.022);
    drawLabel(b, box.scaled(0.48), color);
}

void badge(Brush& b) {
    drawSeal(b, b.box.square(), takeColor(b.args, "gold"));
}

void medal(Brush& b) {
    const Color color = takeColor(b.args, "gold"), band = colorOption(b.args, "band", parseColor("red"));
    // The medal keeps a width of 0.8 of its height: a box of 100 x 100 gives a seal of 80 and
    // ribbons that reach down to 100.
    const double side = std::min(b.box.w, b.box.h * 0.8);
    const Box all = Box::around(b.box.cx(), b.box.cy(), side, side / 0.8);
    // The second box has a negative width and so mirrors the ribbon.
    for (const Box& half : {all, Box{all.right(), all.y, -all.w, all.h}}) {
        b.canvas.polygon(half, {{0.26, 0.55}, {0.52, 0.62}, {0.38, 0.98}, {0.28, 0.88}, {0.11, 0.9}})
            .fillGrown(Fill(band.darker(0.4), band), side * 0.015);
    }
    // The seal comes last to cover the upper ends of the ribbons, which start at 0.55 of the
    // height.
    drawSeal(b, {all.x, all.y, side, side}, color);
}

void shield(Brush& b) {
    const Color color = takeColor(b.args, "blue"), rim = colorOption(b.args, "border", parseColor("gold"));
    // Runs clockwise from the top middle, down the right side to the point and up the left side,
    // whose numbers mirror the right's. A change to one side needs its twin on the other.
    const auto trace = [&](const Box& s) -> Canvas& {
        cairo_move_to(b.canvas, s.cx(), s.y);
        cairo_curve_to(b.canvas, s.x + s.w * 0.65, s.y + s.h * 0.1, s.x + s.w * 0.85, s.y + s.h * 0.13, s.right(),
                       s.y + s.h * 0.13);
        cairo_curve_to(b.canvas, s.right(), s.y + s.h * 0.6, s.x + s.w * 0.92, s.y + s.h * 0.83, s.cx(), s.bottom());
        cairo_curve_to(b.canvas, s.x + s.w * 0.08, s.y + s.h * 0.83, s.x, s.y + s.h * 0.6, s.x, s.y + s.h * 0.13);
        cairo_curve_to(b.canvas, s.x + s.w * 0.15, s.y + s.h * 0.13, s.x + s.w * 0.35, s.y + s.h * 0.1, s.cx(), s.y);
        cairo_close_path(b.canvas);
        return b.canvas;
    };
    const double side = b.box.side();
    // Four layers, each smaller than the last, leave the edges visible: the rim's dark edge, the
    // rim, the field's dark edge and the field.
    trace(b.box.scaled(0.88)).fillGrown(rim.darker(0.38), side * 0.055);
    trace(b.box.scaled(0.88)).fillGrown(lit(rim, 1.6), side * 0.032);
    trace(b.box.scaled(0.76)).fillGrown(color.darker(0.35), side * 0.012);
    trace(b.box.scaled(0.76)).fill(lit(color));
    drawLabel(b, b.box.scaled(0.44).moved(0, -b.box.h * 0.02), color);
}

// A round platform seen from a little above.
void pedestal(Brush& b) {
    const Color color = takeColor(b.args, "gold");
    const Box body = b.box.part(0.05, 0.02, 0.9, 0.88);
    // The lid's height is held to half its width, so it looks like a circle seen at a slant, and
    // to 0.68 of the body, so that some of the side remains visible.
    const double lid = std::min(body.h * 0.68, body.w * 0.5);
    b.canvas.oval({b.box.x, b.box.bottom() - lid, b.box.w, lid}).fill(kShadow.faded(0.18));
    // The lower oval and the block above it form one path, so the shading runs across the side
    // without a seam. The block starts at the middle of the lid, and the top painted next hides
    // its upper edge.
    b.canvas.oval({body.x, body.bottom() - lid, body.w, lid})
        .rounded({body.x, body.y + lid / 2, body.w, body.h - lid}, 0)
        .fill(Fill(color.darker(0.16), color.darker(0.42)), true);
    const Box top{body.x, body.y, body.w, lid};
    b.canvas.oval(top).fill(lit(color, 1.3));
    b.canvas.oval(top.scaled(0.8)).stroke(kWhite.faded(0.5), body.w * 0.018);
    // The label lies on the lid, not on the side.
    drawLabel(b, top.scaled(0.55), color);
}

}  // namespace

Recipes ornamentRecipes() {
    return {{"glow", glow},         {"rays", rays},         {"ray", ray},       {"sparkle", sparkle},
            {"sparkles", sprinkle}, {"confetti", sprinkle}, {"burst", burst},   {"ribbon", ribbon},
            {"badge", badge},       {"medal", medal},       {"shield", shield}, {"pedestal", pedestal}};
}

}  // namespace qm::art
