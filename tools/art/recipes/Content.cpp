// Recipes that show something: lettering, icons, drawings and backdrops.
#include "tools/art/pipeline/Files.h"
#include "tools/art/recipes/Recipes.h"

namespace qm::art {
namespace {

bool isEmoji(const std::string& name) {
    // In UTF-8 each byte of a character beyond ASCII has its high bit set. The test takes in
    // accented letters too, so stock names must be plain ASCII to be found.
    return std::any_of(name.begin(), name.end(), [](char c) { return c & 0x80; });
}

// A drawing in one colour, white unless told otherwise.
bool isGlyph(const Stock::Values& parameters) {
    // The whole map is compared: a second parameter or another default makes it a drawing that
    // keeps its own colours in drawIcon.
    return parameters == Stock::Values{{"main", "white"}};
}

TextStyle letteringStyle(Args& args) {
    if (args.recipe() == "text") return readTextStyle(args, {.fill = takeFill(args, "ink")});
    if (args.recipe() == "character") return readTextStyle(args, {.fill = takeFill(args, "white")});
    const Fill fill = takeFill(args, "gold");
    // The remaining case is the title. A plain colour becomes a gradient from a lighter tint down
    // to itself; a fill that has two colours already stays as given.
    const Fill face = fill.isPlain() ? Fill(fill.from.lighter(0.65), fill.from) : fill;
    // The outline is a darker shade of the fill's end colour, or brown where that colour is pale.
    const Color outline = fill.to.isPale() ? parseColor("brown") : fill.to.darker(0.66);
    return readTextStyle(args, {.fill = face, .outline = outline, .drop = 0.06});
}

void lettering(Brush& b) {
    drawText(b.canvas, b.box, b.args.requiredCaption(), letteringStyle(b.args));
}

void character(Brush& b) {
    drawCharacter(b.canvas, b.box, b.args.requiredCaption(), letteringStyle(b.args));
}

void drawFromStock(Brush& b, const std::string& name, Fit fit) {
    auto values = b.stock.parameters(name);
    // Values build up in order: the drawing's defaults, then a bare colour word for "main", then
    // named options, so main=red beats a bare "blue". A drawing without "main" is not given one.
    if (values.contains("main")) values["main"] = b.args.word(isFill).value_or(values["main"]);
    for (auto& [key, value] : values) value = b.args.option(key, value);
    if (b.args.flag("stretch")) fit = Fit::Stretch;
    // "cover" is tested last and wins when both flags are given.
    if (b.args.flag("cover")) fit = Fit::Cover;
    b.stock.draw(b.canvas, b.box, name, values, fit);
}

void icon(Brush& b) {
    // A quoted name comes before a bare word.
    const auto quoted = b.args.caption();
    const std::string name = quoted ? *quoted : b.args.requiredWord("a name or an emoji");
    if (isEmoji(name)) return drawEmoji(b.canvas, b.box, name);
    drawFromStock(b, name, Fit::Contain);
}

void backdrop(Brush& b) {
    drawFromStock(b, "bg_" + b.args.requiredWord("a name"), Fit::Cover);
}

// SVG path data in a 100 x 100 box that is stretched over the layer.
void path(Brush& b) {
    const std::string data = b.args.requiredCaption();
    const auto stroke = b.args.option("stroke");
    // With a stroke the fill defaults to none, which leaves an open line unfilled; without one the
    // shape would be invisible, so it turns orange.
    const Color fill = takeColor(b.args, stroke ? "none" : "orange");
    // The width is in units of the 100 x 100 box and stretches with it: on a layer of 200 x 100,
    // upright lines come out twice as thick as level ones.
    const std::string pen = " stroke='" + parseColor(stroke.value_or("none")).css() + "' stroke-width='" +
                            std::to_string(b.args.number("w", 4)) + "' stroke-linecap='round' stroke-linejoin='round'";
    drawSvg(b.canvas, b.box,
            "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'><path d='" + escapeXml(data) + "' fill='" +
                fill.css() + "'" + pen + "/></svg>",
            Fit::Stretch);
}

// An icon over its caption, as on the home screen's entries.
void captioned(Brush& b) {
    const Color color = takeColor(b.args, "brown");
    drawIcon(b, b.box.part(0.04, 0.02, 0.92, 0.76), b.args.requiredWord("an icon"));
    // The icon reaches down to 0.78 of the height and the caption starts at 0.69, so the caption
    // is drawn second to lie on top.
    drawText(b.canvas, b.box.part(0, 0.69, 1, 0.31), b.args.requiredCaption(),
             readTextStyle(b.args, {.outline = color.darker(0.2), .outlineWidth = 0.13}));
}

}  // namespace

void drawIcon(Brush& brush, const Box& box, const std::string& name, Color color) {
    if (isEmoji(name)) return drawEmoji(brush.canvas, box, name);
    auto values = brush.stock.parameters(name);
    // Only glyphs take the colour; other drawings and emoji ignore it.
    if (isGlyph(values)) values["main"] = color.hex();
    brush.stock.draw(brush.canvas, box, name, values, Fit::Contain);
}

// Draws a caption, an icon or both side by side, in colours that stand out from `ground`. With
// neither it draws nothing.
void drawLabel(Brush& brush, const Box& box, Color ground, double bend) {
    Args& args = brush.args;
    const Color color = colorOption(args, "color", ground.isPale() ? parseColor("brown") : kWhite);
    // Pale lettering gets an outline in a darker shade of the ground. Dark lettering gets a fully
    // transparent one, which also switches off the glyph's shadow below.
    const Color edge = color.isPale() ? ground.darker(0.5) : kWhite.faded(0);
    const TextStyle style = readTextStyle(args, {.fill = color, .outline = edge, .outlineWidth = 0.075, .bend = bend});
    const auto caption = args.caption();
    auto icon = args.option("icon");
    if (!icon) icon = args.word();
    if (!icon) return caption ? drawText(brush.canvas, box, *caption, style) : void();

    Box iconBox = box.square();
    if (caption) {
        // Icon and caption are centred as one group. In a box 300 wide and 100 high with a caption
        // 120 wide, the lead is 118 and the group 238, so the icon starts at 31 and the text at
        // 149. A longer caption is held to the 182 left beside the icon.
        const double lead = iconBox.w * 1.18;
        const double width = std::min(box.w - lead, textWidth(*caption, style, box.h));
        iconBox.x = box.cx() - (lead + width) / 2;
        drawText(brush.canvas, {iconBox.x + lead, box.y, width, box.h}, *caption, style);
    }
    const bool glyph = !isEmoji(*icon) && isGlyph(brush.stock.parameters(*icon));
    // The shadow is the same glyph drawn slightly lower, so it has to come before the icon itself.
    if (glyph && edge.a > 0) drawIcon(brush, iconBox.moved(0, iconBox.h * 0.06), *icon, ground.darker(0.35));
    drawIcon(brush, glyph ? iconBox : iconBox.scaled(1.2), *icon, color);
}

// `args` is a copy, so measuring leaves the caller's arguments as they were for the drawing
// itself. It shares letteringStyle with the recipes, so width and drawing agree on the style.
double letteringWidth(Args args, double height) {
    const std::string recipe = args.recipe();
    if (recipe != "text" && recipe != "title" && recipe != "character") {
        throw std::runtime_error("only text and title can work out their own width");
    }
    const std::string text = args.requiredCaption();
    const TextStyle style = letteringStyle(args);
    return recipe == "character" ? characterWidth(text, style, height) : textWidth(text, style, height);
}

Recipes contentRecipes() {
    // Several names share a function. letteringStyle tells "text" from "title" by the recipe's
    // name.
    return {{"text", lettering},    {"title", lettering}, {"character", character},
            {"icon", icon},         {"svg", icon},        {"emoji", icon},
            {"backdrop", backdrop}, {"path", path},       {"captioned", captioned}};
}

}  // namespace qm::art
