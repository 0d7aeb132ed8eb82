// Recipes for surfaces: flat shapes, panels, boards, bubbles and patterns.
#include <cmath>

#include "tools/art/recipes/Recipes.h"

namespace qm::art {
namespace {

// Never more than a third of a side, so that the frame works as a nine-slice.
double cornerRadius(Brush& b) {
    // A side of 100 gives 26; from about 138 upwards the default stays at 36.
    return b.args.length("r", b.box.side(), std::min(36.0, b.box.side() * 0.26));
}

void applyDashes(Brush& b, double width) {
    // The pattern stays set on the canvas, so call this just before the stroke it is meant for.
    // `width` must be above zero, as cairo treats a pattern of nothing but zeros as an error.
    const double dashes[] = {width * 3, width * 3};
    if (b.args.flag("dashed")) cairo_set_dash(b.canvas, dashes, 2, 0);
}

void blank(Brush&) {}

// `trace` lays the outline at a given inset and returns the canvas; it runs once for the fill and
// once for the stroke. A border 4 wide is centred 2 inside the box, so it stays within the box and
// covers the edge of the fill. With a border the fill defaults to none.
template <typename Trace>
void flatShape(Brush& b, Trace trace) {
    const auto border = b.args.option("border");
    const double width = b.args.number("bw", border ? 4 : 0);
    trace(border ? width / 2 : 0).fill(takeFill(b.args, border ? "none" : "white"), b.args.flag("across"));
    applyDashes(b, width);
    if (border) trace(width / 2).stroke(parseColor(*border), width);
}

void rect(Brush& b) {
    // A pill asks for the whole side as its radius, and a square corner with a border 4 wide asks
    // for -2, so `rounded` has to cope with both.
    const double radius = b.args.length("r", b.box.side(), b.args.recipe() == "pill" ? b.box.side() : 0);
    flatShape(b, [&](double inset) -> Canvas& { return b.canvas.rounded(b.box.inset(inset), radius - inset); });
}

void oval(Brush& b) {
    const Box box = b.args.recipe() == "circle" ? b.box.square() : b.box;
    flatShape(b, [&](double inset) -> Canvas& { return b.canvas.oval(box.inset(inset)); });
}

void line(Brush& b) {
    const double width = b.args.number("w", std::min(b.box.side(), 6.0));
    const bool level = b.box.w >= b.box.h;
    cairo_move_to(b.canvas, level ? b.box.x + width / 2 : b.box.cx(), level ? b.box.cy() : b.box.y + width / 2);
    cairo_rel_line_to(b.canvas, level ? b.box.w - width : 0, level ? 0 : b.box.h - width);
    applyDashes(b, width);
    b.canvas.stroke(takeColor(b.args, "sand"), width);
}

void panel(Brush& b) {
    const Fill fill = takeFill(b.args, "cream");
    const double radius = cornerRadius(b);
    const double width = b.args.number("bw", std::clamp(b.box.side() * 0.03, 2.0, 6.0));
    const Color border = colorOption(b.args, "border", fill.to.isPale() ? parseColor("sand-") : fill.to.darker(0.28));
    Box face = b.box;
    // The lip is a strip of the darker base left showing below the face. A translucent fill gets
    // none by default, because the base lies under the whole face and would shine through.
    face.h -= b.args.number("lip", fill.to.a < 1 ? 0 : width);
    if (face.h < b.box.h) b.canvas.rounded(b.box, radius).fill(border.darker(0.12));
    b.canvas.rounded(face.inset(width / 2), radius - width / 2).fill(lit(fill, 0.35));
    // With a width of 4 the border covers 0 to 4 from the edge and this highlight 4 to 6.4, so the
    // two meet without overlapping.
    b.canvas.rounded(face.inset(width * 1.3), radius - width * 1.3).stroke(kWhite.faded(0.28 * fill.to.a), width * 0.6);
    b.canvas.rounded(face.inset(width / 2), radius - width / 2).stroke(border, width);
    if (b.args.flag("stitched")) {
        const double dashes[] = {14, 12};
        cairo_set_dash(b.canvas, dashes, 2, 0);
        b.canvas.rounded(face.inset(width + 12), radius - width - 8)
            .stroke(fill.to.isPale() ? border.faded(0.7) : kWhite.faded(0.55), 3);
        // Back to solid lines, or strokes made by `drawLabel` would be dashed too.
        cairo_set_dash(b.canvas, nullptr, 0, 0);
    }
    drawLabel(b, face.inset(std::min(radius, face.w * 0.1), face.h * 0.24), fill.to);
}

// Paints an inner shadow: even-odd filling leaves the area between a larger rectangle and the same
// shape moved down by `depth`, and the clip keeps just the part inside, mainly along the top. Save
// and restore stop the clip and fill rule from reaching later drawing.
void sink(Canvas& canvas, const Box& box, double radius, const Fill& fill) {
    const double depth = std::clamp(box.side() * 0.1, 2.0, 6.0);
    cairo_save(canvas);
    canvas.rounded(box, radius).fill(fill);
    cairo_clip(canvas.rounded(box, radius));
    cairo_set_fill_rule(canvas, CAIRO_FILL_RULE_EVEN_ODD);
    canvas.rounded(box.inset(-depth), 0).rounded(box.moved(0, depth), radius).fill(kShadow.faded(0.17));
    cairo_restore(canvas);
}

// A hollow pressed into its ground: input fields, list areas, the track of a bar.
void well(Brush& b) {
    const bool track = b.args.recipe() == "track";
    const Fill fill = takeFill(b.args, track ? "ink/55" : "sand+");
    const double radius = track ? b.args.length("r", b.box.side(), b.box.side() / 2) : cornerRadius(b);
    sink(b.canvas, b.box, radius, fill);
    if (const auto border = b.args.option("border")) {
        const double width = b.args.number("bw", 3);
        b.canvas.rounded(b.box.inset(width / 2), radius - width / 2).stroke(parseColor(*border), width);
    }
}

// A face in a thick wooden frame.
void board(Brush& b) {
    // Painted from the outside in, each step covering the middle of the one before: dark base, lit
    // frame, highlight, a dark rim 3 wide, then the sunken face. With a side of 200 the frame is
    // 18 wide and the base shows 6.3 below it.
    const Color frame = colorOption(b.args, "border", parseColor("wood"));
    const double radius = b.args.length("r", b.box.side(), std::min(60.0, b.box.side() * 0.25));
    const double width = b.args.number("bw", std::min(24.0, b.box.side() * 0.09));
    const Box top{b.box.x, b.box.y, b.box.w, b.box.h - width * 0.35};
    b.canvas.rounded(b.box, radius).fill(frame.darker(0.45));
    b.canvas.rounded(top.inset(3), radius - 3).fill(Fill(frame.lighter(0.25), frame));
    b.canvas.rounded(top.inset(width * 0.3), radius - width * 0.3).stroke(kWhite.faded(0.35), width * 0.14);
    b.canvas.rounded(top.inset(width - 3), radius - width * 0.7 + 3).fill(frame.darker(0.35));
    sink(b.canvas, top.inset(width), radius - width * 0.7, takeFill(b.args, "board"));
}

void plank(Brush& b) {
    const Color wood = takeColor(b.args, "wood");
    // Details grow with the plank up to a side of 130, then stay at 1.3 per unit. The nails reach
    // 26.5 units in from the ends of the face, and the label starts at 36 to clear them.
    const double radius = cornerRadius(b), unit = std::min(b.box.side(), 130.0) / 100;
    const Box face = Box{b.box.x, b.box.y, b.box.w, b.box.h - 7 * unit}.inset(3 * unit);
    b.canvas.rounded(b.box, radius).fill(wood.darker(0.45));
    b.canvas.rounded(face, radius - 3 * unit).fill(lit(wood, 0.8));
    for (const Box& grain :
         {face.part(0.1, 0.2, 0.3, 0), face.part(0.55, 0.32, 0.3, 0), face.part(0.2, 0.8, 0.45, 0)}) {
        b.canvas.rounded({grain.x, grain.y, grain.w, 3 * unit}, unit * 2).fill(wood.darker(0.4).faded(0.2));
    }
    for (const double x : {face.x + 20 * unit, face.right() - 20 * unit}) {
        b.canvas.oval(Box::around(x, face.cy(), 13 * unit, 13 * unit)).fill(Fill(wood.darker(0.6), wood.darker(0.3)));
    }
    drawLabel(b, face.inset(36 * unit, face.h * 0.18), wood);
}

void bubble(Brush& b) {
    const Fill fill = takeFill(b.args, "paper");
    const Color border = colorOption(b.args, "border", fill.to.isPale() ? parseColor("wood") : fill.to.darker(0.3));
    const std::string side = b.args.option("tail", "down");
    const double tail = b.args.number("ts", std::min(26.0, b.box.side() * 0.18)),
                 along = b.args.number("tip", 50) / 100;
    const double width = b.args.number("bw", 4);
    // The border is grown outwards from the outline, so the outline keeps `width` and one unit
    // more away from the box.
    const Box all = b.box.inset(width + 1);
    Box body = all;
    const bool upright = side == "up" || side == "down";
    if (!upright && side != "left" && side != "right") throw std::runtime_error("tail is up, down, left or right");
    (upright ? body.h : body.w) -= tail;
    body = body.moved(side == "left" ? tail : 0, side == "up" ? tail : 0);
    const double radius = b.args.length("r", body.side(), std::min(34.0, body.side() * 0.36));
    // The tip's box is centred on the body's edge and is two tails deep, so half hides in the body
    // and half fills the space taken from it. `along` counts from the left, or from the bottom for
    // side tails.
    const Box tip =
        upright
            ? Box::around(all.x + all.w * along, side == "up" ? body.y : body.bottom(), tail * 1.7, tail * 2)
            : Box::around(side == "left" ? body.x : body.right(), all.bottom() - all.h * along, tail * 2, tail * 1.7);
    // Body and tip form one path, and the fill goes over the grown border, so no border line is
    // left where they join.
    b.canvas.rounded(body, radius).star(tip, 2, 1).fillGrown(border, width);
    b.canvas.rounded(body, radius).star(tip, 2, 1).fill(lit(fill, 0.3));
    drawLabel(b, body.inset(radius * 0.6, body.h * 0.2), fill.to);
}

void stripes(Brush& b) {
    // The lower limit also keeps the loop advancing when `step` is zero or negative.
    const double step = std::max(4.0, b.args.number("step", 40));
    cairo_clip(b.canvas.rounded(b.box, 0));
    for (double x = b.box.x - b.box.h; x < b.box.right(); x += step) {
        // Polygon points are fractions of a box `step / 2` wide, so this moves the top right by
        // the box's full height, a slope of 45 degrees. At step 40 and height 100 it is 5, or 100
        // units. Starting one height to the left fills the corner.
        const double slant = b.box.h / (step / 2);
        b.canvas.polygon({x, b.box.y, step / 2, b.box.h}, {{slant, 0}, {slant + 1, 0}, {1, 1}, {0, 1}});
    }
    b.canvas.fill(takeFill(b.args, "white/20"));
}

void dots(Brush& b) {
    const double step = std::max(4.0, b.args.number("step", 60));
    for (int row = 0; (row + 0.5) * step < b.box.h; ++row) {
        // Odd rows shift by half a step: at 60 the centres are at 15, 75 and so on, then 45, 105.
        for (double x = step * (row % 2 ? 0.75 : 0.25); x < b.box.w; x += step) {
            b.canvas.oval(Box::around(b.box.x + x, b.box.y + (row + 0.5) * step, step / 4, step / 4));
        }
    }
    b.canvas.fill(takeFill(b.args, "white/25"));
}

void ruled(Brush& b) {
    const double step = std::max(4.0, b.args.number("step", 60)), width = b.args.number("w", 2);
    // No line falls on the edges: a height of 180 with step 60 gets lines at 60 and 120. All are
    // filled as one path, so translucent crossings of a grid do not turn darker.
    for (double y = step; y < b.box.h - 1; y += step) b.canvas.rounded({b.box.x, b.box.y + y, b.box.w, width}, 0);
    for (double x = step; b.args.recipe() == "grid" && x < b.box.w - 1; x += step) {
        b.canvas.rounded({b.box.x + x, b.box.y, width, b.box.h}, 0);
    }
    b.canvas.fill(takeFill(b.args, "sand/60"));
}

}  // namespace

Fill lit(const Fill& fill, double strength) {
    // Only plain colours are shaded. At strength 1 the start is 0.3 lighter and the end 0.05
    // darker, but a pale colour is not darkened at all.
    if (!fill.isPlain()) return fill;
    return {fill.from.lighter(0.3 * strength), fill.from.darker(fill.from.isPale() ? 0 : 0.05 * strength)};
}

Recipes shapeRecipes() {
    // Names that share a function are told apart inside it by `args.recipe()`, as with `track` in
    // `well`, so renaming a key here means changing that test too.
    return {{"blank", blank},     {"rect", rect},   {"pill", rect},   {"oval", oval},
            {"circle", oval},     {"line", line},   {"panel", panel}, {"well", well},
            {"track", well},      {"board", board}, {"plank", plank}, {"bubble", bubble},
            {"stripes", stripes}, {"dots", dots},   {"ruled", ruled}, {"grid", ruled}};
}

}  // namespace qm::art
