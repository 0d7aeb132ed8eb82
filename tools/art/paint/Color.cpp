/*
 * Converts between colour text and Color values. For parsing, readColor resolves the part before
 * the first suffix through baseColor, then applies the suffixes from left to right, each to the
 * result of the one before. Text that matches no form comes back as an empty optional, which
 * isFill uses as a yes-or-no test and parseColor turns into an exception. The functions that read
 * recipe arguments all end in that same parser.
 */
#include "tools/art/paint/Color.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace qm::art {
namespace {

// Values are 0xRRGGBB. A name holding +, - or / could never be found, because readColor cuts the
// text at the first of these.
const std::map<std::string, unsigned> kPalette = {
    {"red", 0xF2564B},    {"coral", 0xFF7F66}, {"orange", 0xFF9A2E}, {"gold", 0xFFC233},   {"yellow", 0xFFE05C},
    {"lime", 0xA8D94A},   {"green", 0x5CBF4F}, {"forest", 0x2F8F5B}, {"mint", 0x8FE3C0},   {"teal", 0x2BB8AA},
    {"board", 0x23707A},  {"sky", 0x8AD6F7},   {"blue", 0x3FA2EE},   {"navy", 0x2D4A8A},   {"night", 0x232A55},
    {"purple", 0x9670E0}, {"lilac", 0xCDB6F5}, {"pink", 0xFF8FB3},   {"peach", 0xFFD3B0},  {"cream", 0xFFF5DE},
    {"paper", 0xFFFCF4},  {"sand", 0xF3DBA8},  {"wood", 0xDB9C58},   {"brown", 0x96592F},  {"ink", 0x543324},
    {"grey", 0xB5ADA6},   {"slate", 0x6C7A8C}, {"silver", 0xCFD8E3}, {"bronze", 0xD98B52}, {"white", 0xFFFFFF},
    {"black", 0x000000},
};

Color fromRgb(unsigned rgb) {
    return {(rgb >> 16 & 255) / 255.0, (rgb >> 8 & 255) / 255.0, (rgb & 255) / 255.0};
}

// Amount 0 gives `from` and 1 gives `to`. Opacity stays that of `from`, so tinting a
// half-transparent colour leaves it half transparent.
Color mix(Color from, Color to, double amount) {
    const auto blend = [&](double a, double b) { return a + (b - a) * amount; };
    return {blend(from.r, to.r), blend(from.g, to.g), blend(from.b, to.b), from.a};
}

std::optional<Color> baseColor(const std::string& name) {
    // Suffixes cannot make this visible: tints keep the zero opacity and /NN multiplies it.
    if (name == "none") return Color{1, 1, 1, 0};
    if (const auto found = kPalette.find(name); found != kPalette.end()) return fromRgb(found->second);
    // Exactly six hex digits get past this test, so std::stoul below can neither throw nor
    // overflow.
    if (name.size() != 7 || name[0] != '#' ||
        name.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        return std::nullopt;
    }
    return fromRgb(static_cast<unsigned>(std::stoul(name.substr(1), nullptr, 16)));
}

std::optional<Color> readColor(const std::string& text) {
    // Without a suffix find_first_of gives npos, which the minimum turns into the text's length,
    // and the loop never runs.
    const size_t end = std::min(text.find_first_of("+-/"), text.size());
    auto color = baseColor(text.substr(0, end));
    for (size_t at = end; color && at < text.size(); ++at) {
        // A slash ends the parse, since all that follows it is the number: "sky+/50" is sky,
        // lightened once, at half opacity.
        if (text[at] == '/') return color->faded(parseNumber(text.substr(at + 1)) / 100);
        if (text[at] != '+' && text[at] != '-') return std::nullopt;
        // Repeated signs compound: "++" leaves 0.7 * 0.7 = 0.49 of the distance to the tint.
        color = text[at] == '+' ? color->lighter(0.3) : color->darker(0.18);
    }
    return color;
}

}  // namespace

Color Color::lighter(double amount) const {
    return mix(*this, {1, 1, 0.96}, amount);
}

Color Color::darker(double amount) const {
    // Squaring deepens the hue before the value drops. Warm colours sink towards brown, cool ones towards deep blue.
    const bool warm = r >= g && r >= b;
    // Ties count as warm, so white and greys go towards brown. For white the red depth is 0.46,
    // and an amount of 0.18 gives 1 - 0.54 * 0.18 = 0.903.
    const Color depth = warm ? Color{r * r * 0.42 + 0.04, g * g * 0.2 + 0.01, b * b * 0.22 + 0.02}
                             : Color{r * r * r * 0.12, g * g * 0.36 + 0.02, b * b * 0.5 + 0.04};
    return mix(*this, depth, amount);
}

std::string Color::css() const {
    char text[48];
    std::snprintf(text, sizeof text, "rgba(%.0f,%.0f,%.0f,%.3f)", r * 255, g * 255, b * 255, a);
    return text;
}

std::string Color::hex() const {
    char text[48];
    // Adding 0.5 before the cut rounds to the nearest byte; kInk becomes "#543324/100".
    const auto byte = [](double value) { return static_cast<int>(value * 255 + 0.5); };
    std::snprintf(text, sizeof text, "#%02x%02x%02x/%.0f", byte(r), byte(g), byte(b), a * 100);
    return text;
}

Color parseColor(const std::string& text) {
    if (const auto color = readColor(text)) return *color;
    throw std::runtime_error("'" + text + "' is not a colour");
}

Fill parseFill(const std::string& text) {
    const auto ends = split(text, "..");
    return {parseColor(ends.front()), parseColor(ends.back())};
}

bool isFill(const std::string& text) {
    // Just the first colour is tested. A word with a good top and a bad bottom passes here, and
    // parseFill then throws on it.
    return readColor(split(text, "..").front()).has_value();
}

Fill takeFill(Args& args, const std::string& fallback) {
    return parseFill(args.word(isFill).value_or(fallback));
}

Color takeColor(Args& args, const std::string& fallback) {
    // A gradient is accepted too, but only its top colour is used.
    return takeFill(args, fallback).from;
}

Color colorOption(Args& args, const std::string& key, Color fallback) {
    const auto text = args.option(key);
    return text ? parseColor(*text) : fallback;
}

}  // namespace qm::art
