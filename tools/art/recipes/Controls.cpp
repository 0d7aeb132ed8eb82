// Recipes for things to press or read off: buttons, tabs, bars, tags and the spinner.
#include <algorithm>
#include <cmath>

#include "tools/art/recipes/Recipes.h"

namespace qm::art {
namespace {

// A glossy sweet on a darker lip. Returns the face.
Box drawCandy(Canvas& canvas, const Box& box, double radius, const Fill& fill) {
    // Bevels and gaps are measured in hundredths of the shorter side and stop growing at 130. In a
    // box of 100 x 100 the unit is 1, the body 98 x 95 and the face 92 x 82, and the shadow below
    // the body ends right at the box's lower edge.
    const double unit = std::min(box.side(), 130.0) / 100;
    // A pale fill takes its lip from sand instead of from a darkened version of itself.
    const Color base = fill.to.isPale() ? parseColor("sand") : fill.to;
    const Box body{box.x + unit, box.y + unit, box.w - 2 * unit, box.h - 5 * unit};
    const Box face = Box{body.x, body.y, body.w, body.h - 7 * unit}.inset(3 * unit);
    canvas.rounded(body.moved(0, 4 * unit), radius).fill(kShadow.faded(0.2));
    canvas.rounded(body, radius).fill(Fill(base.darker(0.24), base.darker(0.4)));
    // The radius shrinks by the same amount as the inset, which keeps the corners parallel to the
    // body's.
    canvas.rounded(face, radius - 3 * unit).fill(lit(fill));
    // A cairo clip can only get smaller, so it is saved and restored around the gloss; otherwise
    // the glint and the label would be cut as well.
    cairo_save(canvas);
    cairo_clip(canvas.rounded(face.inset(3 * unit), radius - 6 * unit));
    canvas.rounded({face.x, face.y, face.w, std::min(face.h * 0.5, 60 * unit)}, 0)
        .fill(Fill(kWhite.faded(0.42), kWhite.faded(0.06)));
    cairo_restore(canvas);
    // The glint moves inwards as the corner gets rounder. The cap matters for round buttons, which
    // pass their whole width as the radius.
    const double corner = std::min(radius, face.side() / 2) * 0.29 + 8 * unit;
    cairo_save(canvas);
    cairo_translate(canvas, face.x + corner + unit, face.y + corner);
    cairo_rotate(canvas, -0.75);
    canvas.oval(Box::around(0, 0, 16 * unit, 8 * unit)).fill(kWhite.faded(0.8));
    cairo_restore(canvas);
    return face;
}

void button(Brush& b) {
    const Fill fill = takeFill(b.args, "orange");
    // The default radius follows the shorter side up to a limit: 42 for a side of 100, but 52 for
    // a side of 200.
    const double radius = b.args.length("r", b.box.side(), std::min(b.box.side() * 0.42, 52.0));
    const Box face = drawCandy(b.canvas, b.box, radius, fill);
    // The side margin is the smaller of two shares, so a long button doesn't lose too much width
    // and a narrow one keeps room for its label.
    drawLabel(b, face.inset(std::min(face.side() * 0.3, face.w * 0.14), face.h * 0.19), fill.to);
}

void roundButton(Brush& b) {
    const Fill fill = takeFill(b.args, "orange");
    Box box = b.box.square();
    // With a rim, a shadow and a coloured disc go down first, and the button shrinks to 85% to
    // leave them showing.
    if (const auto rim = b.args.option("rim")) {
        b.canvas.oval(box.scaled(0.96).moved(0, box.h * 0.02)).fill(kShadow.faded(0.22));
        b.canvas.oval(box.scaled(0.96).moved(0, -box.h * 0.015)).fill(parseColor(*rim));
        box = box.scaled(0.85);
    }
    // The face that drawCandy returns places the label, so the button is painted before its label.
    drawLabel(b, drawCandy(b.canvas, box, box.w, fill).square().scaled(0.62), fill.to);
}

// A square button with its icon above its caption.
void tile(Brush& b) {
    const Fill fill = takeFill(b.args, "blue");
    const Box face = drawCandy(b.canvas, b.box, b.args.length("r", b.box.side(), b.box.side() * 0.2), fill);
    const std::string icon = b.args.requiredWord("an icon");
    // "caption" is the share of the face's height that the label takes; the icon gives up what it gains.
    const double caption = std::clamp(b.args.number("caption", 0.22), 0.1, 0.4);
    b.canvas.glow(face.part(0.05, 0, 0.9, 0.78), kWhite.faded(0.45), 0.3);
    // With the default 0.22 the icon ends at 0.65 of the face and the label starts at 0.70; with
    // 0.4 these are 0.47 and 0.52. The gap stays 0.05 whatever the share.
    drawIcon(b, face.part(0.16, 0.11, 0.68, 0.76 - caption), icon);
    drawLabel(b, face.part(0.08, 0.92 - caption, 0.84, caption), fill.to);
}

void tab(Brush& b) {
    const Fill fill = takeFill(b.args, "orange");
    const std::string side = b.args.option("side", "top");
    const double radius = b.args.length("r", b.box.side(), std::min(30.0, b.box.side() * 0.32));
    // The far corners lie outside the clip, which leaves that edge open.
    Box body = b.box;
    (side == "top" || side == "bottom" ? body.h : body.w) += radius;
    // The body has grown by one radius to the right or downwards. For "right" and "bottom" it
    // moves back by as much, so that the excess lies on the opposite side. Values other than the
    // three named here act as a tab on the left.
    body = body.moved(side == "right" ? -radius : 0, side == "bottom" ? -radius : 0);
    // The clip stays in force for everything below, the label included.
    cairo_clip(b.canvas.rounded(b.box, 0));
    b.canvas.rounded(body, radius).fill(fill.to.isPale() ? parseColor("sand-") : fill.to.darker(0.3));
    b.canvas.rounded(body.inset(4), radius - 4).fill(lit(fill, 0.8));
    b.canvas.rounded(body.inset(7), radius - 7).stroke(kWhite.faded(0.3), 3);
    drawLabel(b, b.box.inset(b.box.w * 0.1, b.box.h * 0.24), fill.to);
}

void bar(Brush& b) {
    const Fill fill = takeFill(b.args, "lime");
    const double radius = b.args.length("r", b.box.side(), b.box.side() / 2), side = b.box.side();
    // A plain colour is shaded from lighter to darker, while a fill of two colours is used as
    // given.
    b.canvas.rounded(b.box, radius)
        .fill(fill.isPlain() ? Fill(fill.from.lighter(0.2), fill.from.darker(0.12)) : fill, b.args.flag("across"));
    // The shine is inset by a share of the shorter side: on a bar 40 high it starts 12 in and 6
    // down and is 8.8 high.
    b.canvas.rounded({b.box.x + side * 0.3, b.box.y + side * 0.15, b.box.w - side * 0.6, side * 0.22}, side)
        .fill(kWhite.faded(0.45));
}

// A small flat label with a white rim: "new", a count, a price.
void tag(Brush& b) {
    const Fill fill = takeFill(b.args, "red");
    // The rim grows with the tag between 1.5 and 5: a shorter side of 40 gives 2.8. It is what
    // remains visible of the full shape once the smaller one covers its middle.
    const double rim = b.args.number("bw", std::clamp(b.box.side() * 0.07, 1.5, 5.0));
    const double radius = b.args.length("r", b.box.side(), b.box.side() / 2);
    b.canvas.rounded(b.box, radius).fill(colorOption(b.args, "border", kWhite));
    b.canvas.rounded(b.box.inset(rim), radius - rim).fill(lit(fill, 0.7));
    drawLabel(b, b.box.inset(b.box.side() * 0.22, b.box.h * 0.2), fill.to);
}

void ring(Brush& b) {
    const Fill fill = takeFill(b.args, "gold");
    // Without "r" the ring is a circle in the middle of the box; with it, a rounded frame along
    // the box's edges.
    const Box box = b.args.option("r") ? b.box : b.box.square();
    const double width = b.args.length("w", box.side(), box.side() * 0.08);
    const double radius = b.args.length("r", box.side(), box.side() / 2);
    const auto band = [&](double from, double to, const Fill& paint) {
        b.canvas.rounded(box.inset(from), radius - from).rounded(box.inset(to), radius - to).fill(paint);
    };
    // A band is two outlines in one path, and the even-odd rule fills only the space between them.
    // Under cairo's default rule the hole would be filled too.
    cairo_set_fill_rule(b.canvas, CAIRO_FILL_RULE_EVEN_ODD);
    if (b.args.flag("flat")) return band(0, width, fill);
    band(0, width, fill.to.darker(0.3));
    // The bright band lies within the dark one: at a width of 20 it runs from 3.6 to 16.8, leaving
    // a dark edge on both sides.
    band(width * 0.18, width * 0.84, lit(fill, 1.8));
}

void spinner(Brush& b) {
    constexpr int kBeads = 10;
    const Color color = takeColor(b.args, "gold");
    const double side = b.box.side();
    for (int i = 0; i < kBeads; ++i) {
        // `lead` grows from 0.1 to 1 clockwise. The last bead sits at the top, largest and opaque,
        // and the first one 36 degrees past it, smallest and faintest.
        const double lead = (i + 1.0) / kBeads, angle = 2 * kPi * lead, size = side * (0.09 + 0.11 * lead);
        const Box bead = Box::around(b.box.cx() + std::sin(angle) * side * 0.38,
                                     b.box.cy() - std::cos(angle) * side * 0.38, size, size);
        // The negative inset makes a slightly larger, darker disc that shows as an edge around the
        // bead. Even the largest bead with its edge reaches only 0.492 of the side from the
        // middle, so nothing leaves the box.
        b.canvas.oval(bead.inset(-side * 0.012)).fill(color.darker(0.35).faded(0.15 + 0.6 * lead));
        b.canvas.oval(bead).fill(color.lighter(0.6 * (1 - lead)).faded(0.35 + 0.65 * lead));
    }
}

}  // namespace

Recipes controlRecipes() {
    // The keys are the recipe names as lists write them; "round" differs from its function's name.
    return {{"button", button}, {"round", roundButton}, {"tile", tile}, {"tab", tab},
            {"bar", bar},       {"tag", tag},           {"ring", ring}, {"spinner", spinner}};
}

}  // namespace qm::art
