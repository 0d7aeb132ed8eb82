#pragma once

#include <array>
#include <optional>
#include <unordered_map>

#include "engine/core/Singleton.h"
#include "engine/render/Image.h"
#include "engine/text/TextLayout.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace qm {

// The installed faces, each opened when first needed. Lengths are in ems unless they say pixels.
class Fonts : public Singleton<Fonts> {
public:
    struct Shape {
        GlyphId id;
        float advance = 0;
    };
    struct Bitmap {
        Image image;            // white, except for emoji
        Vec2 corner;            // its bottom left, in pixels from the pen
        bool coloured = false;  // an emoji, whose colours count
    };

    Fonts();
    ~Fonts();

    static Typeface typefaceNamed(std::string_view fontName);

    // The character from the preferred face, else from another, else the box that stands for the unknown.
    Shape shape(Typeface preferred, char32_t character);
    // The box that the glyph's ink fills, from the pen.
    Rect ink(GlyphId glyph);
    // With an `outline` in pixels, the glyph grown by that much.
    Bitmap render(GlyphId glyph, float pixelsPerEm, float outline);

private:
    FT_FaceRec_* face(Typeface typeface);
    Shape findShape(Typeface preferred, char32_t character);
    Bitmap renderEmoji(GlyphId glyph, float pixelsPerEm);

    FT_LibraryRec_* library_ = nullptr;
    std::array<std::optional<FT_FaceRec_*>, 4> faces_;  // null when not installed
    std::unordered_map<std::uint64_t, Shape> shapes_;
};

}  // namespace qm
