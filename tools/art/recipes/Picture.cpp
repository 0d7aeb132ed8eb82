/*
 * Turns a list entry into a finished image. The constructor settles the size; `render` then draws
 * the layers from first to last onto one image and gives the whole its face. In `drawLayer` the
 * finish options are read first, because their margin helps to place the box, then a recipe draws
 * into an image of its own, which is finished and composited onto the target. Recipes work in
 * design units, while the finish scales its lengths to pixels.
 */
#include "tools/art/recipes/Picture.h"

#include <cmath>

#include "tools/art/recipes/Recipes.h"

namespace qm::art {
namespace {

constexpr double kLargestSide = 8000;

// Built on the first call and kept. `merge` leaves existing keys alone, so if two sets share a
// name, the earlier one wins, shapes before the rest.
const Recipes& allRecipes() {
    static const Recipes recipes = [] {
        Recipes all = shapeRecipes();
        all.merge(controlRecipes());
        all.merge(ornamentRecipes());
        all.merge(contentRecipes());
        return all;
    }();
    return recipes;
}

// The face that a frame's name asks for, unless one of its layers says otherwise.
std::string faceOf(const Entry& entry) {
    // The first layer with a `face` decides, ahead of any suffix in the name. The value is not
    // checked here; `withFace` throws on an unknown one.
    for (Args layer : entry.layers) {
        if (const auto face = layer.option("face")) return *face;
    }
    for (const char* face : {"pressed", "disabled"}) {
        if (entry.name.find(std::string("_") + face) != std::string::npos) return face;
    }
    return "normal";
}

// Works in pixels on the composed image. For 300x100, `sink` is 3: the picture shrinks to 294x94
// and starts at (3, 4.5), leaving 4.5 above but 1.5 below, so it seems pushed down. ATOP keeps the
// shade off transparent pixels.
Image withFace(Image image, const std::string& face) {
    if (face == "disabled") image.desaturate();
    if (face == "disabled" || face == "normal") return image;
    if (face != "pressed") throw std::runtime_error("face is normal, pressed or disabled");
    const Image pressed(image.width(), image.height());
    Canvas canvas(pressed);
    const double sink = std::min(5.0, std::min(image.width(), image.height()) * 0.03);
    cairo_translate(canvas, sink, sink * 1.5);
    cairo_scale(canvas, 1 - 2 * sink / image.width(), 1 - 2 * sink / image.height());
    canvas.paint(image);
    cairo_set_operator(canvas, CAIRO_OPERATOR_ATOP);
    canvas.use(kShadow.faded(0.16));
    cairo_paint(canvas);
    return pressed;
}

// What any layer may ask to have done to it once it is drawn. Lengths are in design units.
struct Finish {
    // `edgeWidth` picks its default from `halo` and `edge`, so those members must stay declared
    // before it. With both given, the default of 4 serves the halo too.
    explicit Finish(Args& args)
        : opacity(args.number("alpha", 100) / 100),
          shadow(args.number("shadow", 0)),
          halo(args.option("halo")),
          edge(args.option("edge")),
          edgeWidth(args.number("ew", edge   ? 4
                                      : halo ? 12
                                             : 0)),
          tint(args.option("tint")),
          mono(args.flag("mono")) {
        // The last flag set wins: `clip` together with `behind` gives DEST_OVER.
        if (args.flag("clip")) blend = CAIRO_OPERATOR_ATOP;
        if (args.flag("erase")) blend = CAIRO_OPERATOR_DEST_OUT;
        if (args.flag("mask")) blend = CAIRO_OPERATOR_DEST_IN;
        if (args.flag("behind")) blend = CAIRO_OPERATOR_DEST_OVER;
    }

    double margin() const { return shadow + edgeWidth; }

    void apply(Image layer, const Image& target, double scale) const {
        if (mono) layer.desaturate();
        if (tint) {
            Canvas canvas(layer);
            cairo_set_operator(canvas, CAIRO_OPERATOR_ATOP);
            canvas.use(parseColor(*tint));
            cairo_paint(canvas);
        }
        Canvas canvas(target);
        // Shadow, halo, edge and layer are stacked in a group, so that opacity and blend act once
        // on the result. Applied to each part, a low alpha would let the shadow show through the
        // layer.
        cairo_push_group(canvas);
        if (shadow > 0)
            canvas.paintSilhouette(layer.blurred(shadow * scale * 0.7), kShadow.faded(0.36), 0,
                                   margin() * scale * 0.35);
        if (halo) {
            const Image soft = layer.blurred(edgeWidth * scale);
            for (int pass = 0; pass < 2; ++pass) canvas.paintSilhouette(soft, parseColor(*halo));
        }
        // Twenty copies of the silhouette, 18 degrees apart, make a full circle and so an outline
        // `edgeWidth` wide.
        for (int i = 0; edge && i < 20; ++i) {
            const double reach = edgeWidth * scale, angle = i * kPi / 10;
            canvas.paintSilhouette(layer, parseColor(*edge), std::cos(angle) * reach, std::sin(angle) * reach);
        }
        canvas.paint(layer);
        cairo_pop_group_to_source(canvas);
        cairo_set_operator(canvas, blend);
        cairo_paint_with_alpha(canvas, opacity);
    }

    double opacity;
    double shadow;
    std::optional<std::string> halo;
    std::optional<std::string> edge;
    double edgeWidth;
    std::optional<std::string> tint;
    bool mono;
    cairo_operator_t blend = CAIRO_OPERATOR_OVER;
};

// Lists place layers as screens place nodes: by their centre, from the bottom left.
Box layerBox(Args& args, const Box& frame, double margin) {
    Box box = frame.inset(args.length("inset", frame.side(), margin));
    if (const auto size = args.option("size")) {
        const auto sides = split(*size, "x");
        box = Box::around(frame.cx(), frame.cy(), parseLength(sides.front(), frame.w),
                          parseLength(sides.back(), frame.h));
    }
    // `at` moves the box but keeps its size. Canvas y runs downwards, hence the subtraction: 20 up
    // in a frame 80 high is y 60.
    if (const auto at = args.option("at")) {
        const auto [x, y] = splitPair(*at, ",");
        box = Box::around(parseLength(x, frame.w), frame.h - parseLength(y, frame.h), box.w, box.h);
    }
    return box;
}

void turnAndAnimate(Canvas& canvas, Args& args, const Box& box, double phase) {
    const std::string motion = args.option("anim", "none");
    // The wave is 0 at both phase 0 and phase 1, so loops close without a jump. A pulse runs
    // between 0.8 and 1, which means that a still at phase 0 is drawn at 0.9.
    const double wave = std::sin(2 * kPi * phase);
    double turn = args.number("rot", 0) * kPi / 180, scale = 1, lift = 0;
    if (motion == "spin") {
        turn += 2 * kPi * phase;
    } else if (motion == "swing") {
        turn += 0.25 * wave;
    } else if (motion == "pulse") {
        scale = 0.9 + 0.1 * wave;
    } else if (motion == "bounce") {
        lift = box.h * 0.12 * wave;
    } else if (motion != "none") {
        throw std::runtime_error("anim is spin, swing, pulse or bounce");
    }
    // Cairo applies the last call first: the box centre goes to the origin, is scaled and turned
    // there, then moves back. In another order the layer would swing around the frame's corner.
    cairo_translate(canvas, box.cx(), box.cy() - lift);
    cairo_rotate(canvas, turn);
    cairo_scale(canvas, args.flag("flipx") ? -scale : scale, args.flag("flipy") ? -scale : scale);
    cairo_translate(canvas, -box.cx(), -box.cy());
}

void drawLayer(const Image& target, const Box& frame, Args args, const Stock& stock, double phase) {
    if (!allRecipes().contains(args.recipe())) {
        // A drawing or an emoji may stand as a recipe of its own.
        if (!stock.has(args.recipe()) && !(args.recipe()[0] & 0x80)) {
            throw std::runtime_error("no recipe or drawing is named '" + args.recipe() + "'");
        }
        auto tokens = args.tokens();
        tokens.insert(tokens.begin(), Token{"", args.recipe()});
        args = Args("icon", tokens);
    }
    // Read only to count as used, since `faceOf` handles it for the whole frame; otherwise
    // `requireAllRead` would object.
    args.option("face");
    const Finish finish(args);
    const Image layer(target.width(), target.height());
    Canvas canvas(layer);
    // Each axis has its own factor because pixel sizes are rounded: 200x80 at 0.59270835 becomes
    // 119x47, so 0.595 across and 0.5875 down.
    cairo_scale(canvas, target.width() / frame.w, target.height() / frame.h);
    Brush brush{canvas, layerBox(args, frame, finish.margin()), args, stock};
    turnAndAnimate(canvas, args, brush.box, phase);
    allRecipes().at(args.recipe())(brush);
    // Must follow the recipe, which reads its options while drawing. Cairo's drawing calls return
    // no errors but keep a status, so that is checked here as well.
    args.requireAllRead();
    if (const auto status = cairo_status(canvas)) throw std::runtime_error(cairo_status_to_string(status));
    finish.apply(layer, target, target.width() / frame.w);
}

}  // namespace

Picture::Picture(const Entry& entry) : entry_(entry), inPixels_(entry.size.ends_with("px")) {
    entry.place.blame([&] {
        if (entry.size.empty()) throw std::runtime_error("a size such as 200x80 must follow the name");
        const auto [width, height] = splitPair(entry.size.substr(0, entry.size.size() - (inPixels_ ? 2 : 0)), "x");
        width_ = parseNumber(width);
        height_ = parseNumber(height);
        // A width of 0 asks for the width of the first layer's lettering at this height, and at
        // least 1, so that the range check below accepts it.
        if (width_ == 0 && height_ > 0) width_ = std::max(1.0, letteringWidth(entry.layers[0], height_));
        if (std::min(width_, height_) <= 0 || std::max(width_, height_) > kLargestSide) {
            throw std::runtime_error("the size " + entry.size + " is out of range");
        }
    });
}

int Picture::pixelWidth(double scale) const {
    return std::max(1L, std::lround(width_ * (inPixels_ ? 1 : scale)));
}

int Picture::pixelHeight(double scale) const {
    return std::max(1L, std::lround(height_ * (inPixels_ ? 1 : scale)));
}

Image Picture::render(const Stock& stock, double scale, double phase) const {
    return entry_.place.blame([&] {
        const Image image(pixelWidth(scale), pixelHeight(scale));
        for (const Args& layer : entry_.layers) drawLayer(image, {0, 0, width_, height_}, layer, stock, phase);
        return withFace(image, faceOf(entry_));
    });
}

std::string Picture::identity(const Entry& entry) {
    // The name counts only through its face: entries that differ just by a `_pressed` suffix must
    // not be taken for the same picture.
    return entry.size + faceOf(entry) + describe(entry.layers);
}

}  // namespace qm::art
