/*
 * Stores SVG drawings as text under their names and renders them with parameters filled in. The
 * shared definitions are joined to a drawing when it is looked up, not when it is stored, so the
 * order in which files are read does not matter. Drawing takes that text, removes the comment with
 * the defaults, replaces each {…} placeholder through substitute, and passes the finished document
 * to drawSvg, which fits it to the box with librsvg.
 */
#include "tools/art/paint/Stock.h"

#include <librsvg/rsvg.h>

#include "tools/art/pipeline/Files.h"

namespace qm::art {
namespace {

const std::string kDefaults = "<!-- defaults:";

// Builds a glyph as a 100 by 100 drawing with one parameter, main. Shapes are stroked in that
// colour, and the word "solid" inside a tag becomes a fill of the same colour.
std::string glyphDocument(const std::string& shapes) {
    return kDefaults + R"( main=white --><svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)" +
           R"(<g color="{main}" fill="none" stroke="currentColor" stroke-width="15" stroke-linecap="round" )" +
           R"(stroke-linejoin="round">)" + replaceAll(shapes, " solid", R"( fill="currentColor")") + "</g></svg>";
}

// {name} is a parameter or a colour, with the usual + - / endings; {name?a|b} is a `display` value; {name:} is text.
std::string substitute(const std::string& inside, const Stock::Values& values) {
    // The name ends at the first suffix character. With main=red, "{main-}" looks up "main" and
    // then parses "red-".
    const size_t end = std::min(inside.find_first_of("+-/?:"), inside.size());
    const auto value = values.find(inside.substr(0, end));
    // Parameters win over palette names. A name in neither place makes parseColor throw.
    if (value == values.end()) return parseColor(inside).css();
    const std::string rest = inside.substr(end);
    // Text lands inside markup, so it has to be escaped.
    if (rest == ":") return escapeXml(value->second);
    if (!rest.starts_with('?')) return parseColor(value->second + rest).css();
    const auto choices = split(rest.substr(1), "|");
    // "{mood?sad|cross}" gives "inline" when mood is exactly sad or cross, otherwise "none".
    return std::find(choices.begin(), choices.end(), value->second) != choices.end() ? "inline" : "none";
}

}  // namespace

void Stock::addFolder(const fs::path& folder) {
    for (const fs::path& file : filesUnder(folder, ".svg")) {
        const std::string svg = readFile(file);
        if (!file.stem().string().starts_with('_')) {
            add(file.stem(), svg, file);
        } else if (const size_t from = svg.find("<defs>"); from != std::string::npos) {
            // Takes everything from the first <defs> to the closing tag. A '_' file is never
            // stored as a drawing itself.
            sharedDefinitions_ += svg.substr(from, svg.rfind("</svg>") - from);
        }
    }
    for (const fs::path& file : filesUnder(folder, ".glyphs")) {
        for (const std::string& line : split(readFile(file), "\n")) {
            const size_t space = line.find(' ');
            // Blank lines, lines with no space and lines starting with # hold no glyph.
            if (space == std::string::npos || line.starts_with('#')) continue;
            add(line.substr(0, space), glyphDocument(line.substr(space)), file);
        }
    }
}

void Stock::add(const std::string& name, std::string svg, const fs::path& file) {
    // Both kinds of file share one set of names. emplace keeps the earlier drawing and reports the
    // clash, so a duplicate stops the load instead of replacing it.
    if (!drawings_.emplace(name, std::move(svg)).second) {
        throw std::runtime_error(file.string() + ": error: another drawing is already named '" + name + "'");
    }
}

std::string Stock::source(const std::string& name) const {
    if (!has(name)) throw std::runtime_error("no drawing, glyph or colour is named '" + name + "'");
    std::string svg = drawings_.at(name);
    const size_t end = svg.rfind("</svg>");
    // Works on a copy, so the stored text stays as it was. Drawings without a "#p-" reference are
    // left alone, and a change in the shared definitions does not alter their source.
    if (end != std::string::npos && svg.find("#p-") != std::string::npos) svg.insert(end, sharedDefinitions_);
    return svg;
}

Stock::Values Stock::parameters(const std::string& name) const {
    const std::string svg = source(name);
    Values values;
    const size_t at = svg.find(kDefaults);
    if (at == std::string::npos) return values;
    const size_t from = at + kDefaults.size();
    // Pairs are parted by spaces, so a default cannot contain one. The space after the marker can
    // yield an empty piece, which is skipped, and the first of two equal names wins.
    for (const std::string& pair : split(svg.substr(from, svg.find(" -->", from) - from), " ")) {
        if (!pair.empty()) values.insert(splitPair(pair, "="));
    }
    return values;
}

// Uses `values` as given and does not add the defaults; the caller has to merge them in from
// parameters().
void Stock::draw(Canvas& canvas, const Box& box, const std::string& name, const Values& values, Fit fit) const {
    std::string svg = source(name);
    // The defaults may hold "--", which XML forbids in a comment.
    if (const size_t at = svg.find(kDefaults); at != std::string::npos) svg.erase(at, svg.find(" -->", at) + 4 - at);
    drawSvg(canvas, box, replaceBraces(svg, [&](const std::string& inside) { return substitute(inside, values); }),
            fit);
}

std::string Stock::sourcesFor(const std::vector<Args>& layers) const {
    // Collects by name alone: a layer's recipe, each of its token values, and each value with
    // "bg_" in front. Any word that equals a drawing's name adds that source, whatever the word is
    // used for.
    std::string sources;
    for (const Args& layer : layers) {
        if (has(layer.recipe())) sources += source(layer.recipe());
        for (const Token& token : layer.tokens()) {
            if (has(token.value)) sources += source(token.value);
            if (has("bg_" + token.value)) sources += source("bg_" + token.value);
        }
    }
    return sources;
}

void drawSvg(Canvas& canvas, const Box& box, const std::string& svg, Fit fit) {
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, void (*)(void*)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error), g_object_unref);
    if (!handle) {
        // The message is copied because freeing the error also frees its text.
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("bad SVG: " + message);
    }
    gboolean hasViewBox = false;
    RsvgRectangle view{};
    rsvg_handle_get_intrinsic_dimensions(handle.get(), nullptr, nullptr, nullptr, nullptr, &hasViewBox, &view);
    // The view size is a divisor below. Checking it before the box means that a bad SVG is
    // reported even when nothing would be drawn.
    if (!hasViewBox || view.width <= 0 || view.height <= 0) throw std::runtime_error("an SVG needs a viewBox");
    if (box.side() <= 0) return;

    double sx = box.w / view.width, sy = box.h / view.height;
    // For a 100 by 100 view in a 200 by 50 box the scales are 2 and 0.5. Contain uses 0.5 for
    // both, Cover uses 2 for both, and Stretch keeps them apart.
    if (fit != Fit::Stretch) sx = sy = fit == Fit::Cover ? std::max(sx, sy) : std::min(sx, sy);
    cairo_save(canvas);
    // Cover overflows the box on one axis. The clip must come before the transform, while the
    // box's own coordinates still apply.
    if (fit == Fit::Cover) cairo_clip(canvas.rounded(box, 0));
    cairo_translate(canvas, box.cx(), box.cy());
    cairo_scale(canvas, sx, sy);
    // Centred on the origin, which now lies at the box's centre, so slack or overflow is shared
    // equally between opposite sides.
    const RsvgRectangle viewport{-view.width / 2, -view.height / 2, view.width, view.height};
    const bool drawn = rsvg_handle_render_document(handle.get(), canvas, &viewport, nullptr);
    // Restored before the throw, so a failed drawing does not leave its transform on the canvas.
    cairo_restore(canvas);
    if (!drawn) throw std::runtime_error("an SVG cannot be drawn");
}

}  // namespace qm::art
