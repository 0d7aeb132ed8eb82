/*
 * Lays text out with Pango at a fixed size, measures what will be painted, and scales the canvas
 * so that it fits. Ordinary text is fitted by its painted bounds, whereas single characters take a
 * scale from the style and cell height alone, so that they line up with each other. The measuring
 * functions use the same helpers as the drawing ones, which keeps widths and results in step.
 * Emoji take another path: they are rendered to an Image first and then scaled as a picture.
 */
#include "tools/art/paint/Text.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <map>

namespace qm::art {
namespace {

// Text is laid out at one size and scaled as outlines, so that hinting never changes its proportions.
constexpr double kEm = 100;
// The colour emoji font holds bitmaps of this size.
constexpr double kEmojiEm = 109;

// Each value is a font list tried in order; a character missing from the first font is taken from
// the next.
const std::map<std::string, std::string> kFamilies = {{"round", "Quicksand,Noto Sans CJK SC"},
                                                      {"sans", "Noto Sans CJK SC"},
                                                      {"serif", "Noto Serif CJK SC"},
                                                      {"math", "DejaVu Serif,Noto Serif CJK SC"}};
const std::map<std::string, Align> kAligns = {
    {"left", Align::Left}, {"center", Align::Centre}, {"right", Align::Right}};

// Owns one PangoLayout. Copying is forbidden because both copies would release the same object.
class Layout {
public:
    Layout(const std::string& text, const TextStyle& style, double em = kEm, double wrapWidth = 0) {
        // Checked before anything is allocated: the destructor does not run when a constructor
        // throws.
        if (!g_utf8_validate(text.c_str(), -1, nullptr)) throw std::runtime_error("a text is not UTF-8");
        PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        // Han characters share code points across languages, and the language tells Pango which
        // regional shapes to prefer.
        pango_context_set_language(context, pango_language_from_string("zh-cn"));
        layout_ = pango_layout_new(context);
        // The layout keeps its own reference to the context, so this one can go.
        g_object_unref(context);
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, style.family.c_str());
        pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        // An absolute size is not multiplied by the screen resolution, so one em is exactly `em`
        // units.
        pango_font_description_set_absolute_size(font, em * PANGO_SCALE);
        pango_layout_set_font_description(layout_, font);
        pango_font_description_free(font);
        // The cast relies on Align listing its values in the same order as PangoAlignment.
        pango_layout_set_alignment(layout_, static_cast<PangoAlignment>(style.align));
        if (wrapWidth > 0) pango_layout_set_width(layout_, static_cast<int>(wrapWidth * PANGO_SCALE));
        pango_layout_set_text(layout_, text.c_str(), -1);
    }
    ~Layout() { g_object_unref(layout_); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    operator PangoLayout*() const { return layout_; }

    Box ink() const { return extents(true); }
    double advance() const { return extents(false).w; }
    double baseline() const { return pango_units_to_double(pango_layout_get_baseline(layout_)); }

private:
    // The ink rectangle covers the visible marks and may start away from zero; the logical one
    // includes the side spacing, and its width is the advance.
    Box extents(bool ink) const {
        PangoRectangle r;
        pango_layout_get_extents(layout_, ink ? &r : nullptr, ink ? nullptr : &r);
        return {pango_units_to_double(r.x), pango_units_to_double(r.y), pango_units_to_double(r.width),
                pango_units_to_double(r.height)};
    }

    PangoLayout* layout_;
};

// Bold letters are fattened a little, which also rounds their corners.
double fattening(const TextStyle& style) {
    return style.bold ? kEm * 0.012 : 0;
}
double margin(const TextStyle& style) {
    // How far paint reaches beyond the letter outlines, in layout units. Bold text with an outline
    // width of 0.09 gives 1.2 + 9 = 10.2.
    return fattening(style) + (style.outline.a > 0 ? style.outlineWidth * kEm : 0);
}

Box paintedBounds(const Layout& layout, const TextStyle& style) {
    Box bounds = layout.ink().inset(-margin(style) - 1);
    // The drop falls downwards only, so just the height grows.
    bounds.h += style.drop * kEm;
    return bounds;
}

// The scale at which the text fills a box's height; a lone dash or dot is not blown up to it.
double fittingScale(const Box& bounds, const TextStyle& style, double height) {
    // With a size set, the height can only reduce the scale. Without one, bounds count as at least
    // 70 units high: a dash 15 units high in a box of 70 gets scale 1, not 4.7.
    return style.size > 0 ? std::min(style.size / kEm, height / bounds.h) : height / std::max(bounds.h, kEm * 0.7);
}

void tracePath(Canvas& canvas, const Layout& layout, double bend, double dy) {
    cairo_new_path(canvas);
    cairo_move_to(canvas, 0, dy);
    pango_cairo_layout_path(canvas, layout);
    if (bend == 0) return;
    const Box ink = layout.ink();
    cairo_path_t* path = cairo_copy_path(canvas);
    // In a cairo path each header is followed by its points, and its length counts the header too.
    // A close-path entry has length 1 and so no points to move.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        for (int k = 1; k < path->data[i].header.length; ++k) {
            auto& point = path->data[i + k].point;
            // A parabola across the ink's width: with bend 10, the middle rises by 5 and both ends
            // sink by 5. Curve control points move as well, so letters bend along with the line.
            point.y += bend * (std::pow((point.x - ink.cx()) / (ink.w / 2), 2) - 0.5);
        }
    }
    cairo_new_path(canvas);
    cairo_append_path(canvas, path);
    cairo_path_destroy(path);
}

// Paints from back to front: the darkened drop, the outline, then the letters. A different order
// would hide the fill under its own outline.
void paintLayout(Canvas& canvas, const Layout& layout, const TextStyle& style, double bend) {
    if (style.outline.a > 0) {
        if (style.drop > 0) {
            tracePath(canvas, layout, bend, style.drop * kEm);
            canvas.fillGrown(style.outline.darker(0.2), margin(style));
        }
        tracePath(canvas, layout, bend, 0);
        canvas.fillGrown(style.outline, margin(style));
    }
    tracePath(canvas, layout, bend, 0);
    canvas.fillGrown(style.fill, fattening(style));
}

// Takes no layout, so every character of one style and height gets the same scale. Plain text
// without outline or drop in a cell of 52 gets 52 / 104 = 0.5.
double characterScale(const TextStyle& style, double height) {
    return style.size > 0 ? style.size / kEm : height / (kEm * (1.04 + style.drop) + 2 * margin(style));
}

// The ink counts with its margin, so an outline wider than the advance still gets its room.
double characterSpan(const Layout& layout, const TextStyle& style) {
    return std::max(layout.advance(), layout.ink().w + 2 * margin(style));
}

template <typename Value>
Value choose(const std::map<std::string, Value>& choices, const std::string& name) {
    if (!choices.contains(name)) throw std::runtime_error("'" + name + "' is not one of the choices");
    return choices.at(name);
}

}  // namespace

void drawText(Canvas& canvas, const Box& box, const std::string& text, const TextStyle& style) {
    // The wrap width has to be in layout units: a box of 300 at size 50 wraps at 600. Without a
    // size the scale depends on the finished layout, so the text is not wrapped.
    const Layout layout(text, style, kEm, style.wrap && style.size > 0 ? box.w * kEm / style.size : 0);
    if (layout.ink().w <= 0 || box.side() <= 0) return;
    const Box bounds = paintedBounds(layout, style);
    // Bending uses up part of the height, so that is taken off first; the floor of 1 keeps the
    // scale positive when the bend exceeds the box.
    const double scale =
        std::min(box.w / bounds.w, fittingScale(bounds, style, std::max(1.0, box.h - std::abs(style.bend))));
    // Align's values 0, 1 and 2 put none, half or all of the slack on the left.
    const double slack = (box.w - bounds.w * scale) * static_cast<int>(style.align) / 2;
    cairo_save(canvas);
    cairo_translate(canvas, box.x + slack, box.cy());
    cairo_scale(canvas, scale, scale);
    cairo_translate(canvas, -bounds.x, -bounds.cy());
    // The bend is given in box units but applied before scaling, so it is divided: 10 at scale 0.5
    // becomes 20.
    paintLayout(canvas, layout, style, style.bend / scale);
    cairo_restore(canvas);
}

double textWidth(const std::string& text, const TextStyle& style, double height) {
    const Box bounds = paintedBounds(Layout(text, style), style);
    return bounds.w * fittingScale(bounds, style, height);
}

void drawCharacter(Canvas& canvas, const Box& cell, const std::string& character, const TextStyle& style) {
    const Layout layout(character, style);
    if (layout.ink().w <= 0) return;
    const double scale = characterScale(style, cell.h);
    // Punctuation keeps its place in the advance; anything wider than that is centred by its ink.
    const Box ink = layout.ink().inset(-margin(style));
    // With an advance of 100 and ink from 10 to 30, centring by the advance leaves the ink's
    // middle 30 units left of the cell's centre, where centring by ink would lose that offset.
    const bool inside = ink.x >= 0 && ink.right() <= layout.advance() && layout.advance() * scale <= cell.w;
    cairo_save(canvas);
    cairo_translate(canvas, cell.cx(), cell.cy());
    // A character that is too wide is squeezed sideways only. Reducing its height as well would
    // break the shared scale.
    cairo_scale(canvas, std::min(scale, cell.w / ink.w), scale);
    // Puts the baseline 35 units below the cell's middle, raised by half the drop. The layout's
    // own baseline is subtracted because tracePath starts from the layout's top.
    cairo_translate(canvas, inside ? -layout.advance() / 2 : -ink.cx(),
                    kEm * (0.35 - style.drop / 2) - layout.baseline());
    paintLayout(canvas, layout, style, 0);
    cairo_restore(canvas);
}

double characterWidth(const std::string& character, const TextStyle& style, double height) {
    return characterSpan(Layout(character, style), style) * characterScale(style, height);
}

void drawEmoji(Canvas& canvas, const Box& box, const std::string& emoji) {
    const Layout layout(emoji, {.family = "Noto Color Emoji", .bold = false}, kEmojiEm);
    const Box ink = layout.ink();
    // Tested before the empty box, so a missing emoji is reported even if there is no room to draw
    // it.
    if (pango_layout_get_unknown_glyphs_count(layout) > 0 || ink.side() <= 0) {
        throw std::runtime_error("the emoji font lacks '" + emoji + "'");
    }
    if (box.side() <= 0) return;
    // Drawn at the font's own size and scaled as a picture, which is smoother than scaled glyphs.
    const Image image(static_cast<int>(ink.w) + 2, static_cast<int>(ink.h) + 2);
    Canvas glyph(image);
    glyph.use(kInk);
    // Moves the ink's corner to (1, 1), leaving a border for soft edges inside the slightly larger
    // image.
    cairo_move_to(glyph, 1 - ink.x, 1 - ink.y);
    pango_cairo_show_layout(glyph, layout);
    // Scaled by the ink, not the image, so the border does not make the emoji smaller.
    const double scale = std::min(box.w / ink.w, box.h / ink.h);
    cairo_save(canvas);
    cairo_translate(canvas, box.cx(), box.cy());
    cairo_scale(canvas, scale, scale);
    canvas.paint(image, -image.width() / 2.0, -image.height() / 2.0);
    cairo_restore(canvas);
}

// `style` brings the recipe's defaults, and an absent option leaves its field alone. The flags
// work one way: thin can only clear bold, and wrap can only be turned on.
TextStyle readTextStyle(Args& args, TextStyle style) {
    style.size = args.number("fs", style.size);
    if (const auto font = args.option("font")) style.family = choose(kFamilies, *font);
    if (const auto align = args.option("align")) style.align = choose(kAligns, *align);
    style.outline = colorOption(args, "outline", style.outline);
    // Recipes give percent while the style holds fractions, so the default is converted up and the
    // answer back down: ow=12 is stored as 0.12.
    style.outlineWidth = args.number("ow", style.outlineWidth * 100) / 100;
    style.drop = args.number("drop", style.drop * 100) / 100;
    style.bend = args.number("bend", style.bend);
    if (args.flag("thin")) style.bold = false;
    if (args.flag("wrap")) style.wrap = true;
    return style;
}

}  // namespace qm::art
