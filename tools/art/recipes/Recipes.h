#pragma once

#include <map>
#include <string>

#include "tools/art/paint/Stock.h"
#include "tools/art/paint/Text.h"

namespace qm::art {

// What a recipe works with: it reads `args` and fills `box`, in design units.
struct Brush {
    Canvas& canvas;
    Box box;
    Args& args;
    const Stock& stock;
};

using Recipes = std::map<std::string, void (*)(Brush&)>;

Recipes shapeRecipes();
Recipes controlRecipes();
Recipes ornamentRecipes();
Recipes contentRecipes();

// Draws a drawing of the stock (a glyph in `color`) or an emoji.
void drawIcon(Brush& brush, const Box& box, const std::string& name, Color color = kWhite);
// Draws the recipe's icon and caption, whichever it has, side by side and legible on `ground`.
void drawLabel(Brush& brush, const Box& box, Color ground, double bend = 0);
// The width of a `text`, `title` or `character` layer at that height.
double letteringWidth(Args args, double height);

// A sunlit gradient of a plain colour; a gradient stays as it is.
Fill lit(const Fill& fill, double strength = 1);

}  // namespace qm::art
