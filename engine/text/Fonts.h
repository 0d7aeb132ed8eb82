#pragma once

#include <array>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/render/Image.h"
#include "engine/text/TextLayout.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace qm {

// The installed faces, each opened when first needed. Lengths are in ems unless they say pixels.
class Fonts : public Singleton<Fonts> {
public:
    // How a sequence asks to be drawn: as an emoji (a variation selector, a skin tone, a joiner, a keycap, a flag's
    // tags), as text, or as its characters usually are.
    enum class Presentation : std::uint8_t { Usual, Emoji, Text };
    struct Shaped {
        GlyphId id;
        float advance = 0;      // in ems, kerning included
        Vec2 offset;            // in ems, from the pen
        std::uint32_t cluster;  // as given with the character that it came from
    };
    struct Bitmap {
        Image image;            // white, except for emoji
        Vec2 corner;            // its bottom left, in pixels from the pen
        bool coloured = false;  // an emoji, whose colours count
    };

    Fonts();
    ~Fonts();

    static Typeface typefaceNamed(std::string_view fontName);

    // The face that draws the character: the preferred one, else another that has it, else the regular one with its
    // box that stands for the unknown.
    Typeface faceFor(Typeface preferred, char32_t character, Presentation presentation = Presentation::Usual);
    bool has(Typeface typeface, char32_t character);
    // The glyphs of a run of one face, in order, joined and kerned as the face says. A joiner or a variation selector
    // takes no glyph of its own.
    void shape(Typeface typeface, std::span<const char32_t> characters, std::span<const std::uint32_t> clusters,
               std::vector<Shaped>& glyphs);
    // The box that the glyph's ink fills, from the pen.
    Rect ink(GlyphId glyph);
    // With an `outline` in pixels, the glyph grown by that much.
    Bitmap render(GlyphId glyph, float pixelsPerEm, float outline);

private:
    struct Face {
        FT_FaceRec_* outlines = nullptr;  // null when not installed
        hb_font_t* shaper = nullptr;
    };

    const Face& face(Typeface typeface);
    Typeface findFace(Typeface preferred, char32_t character, Presentation presentation);
    Bitmap renderEmoji(GlyphId glyph, float pixelsPerEm);
    void shapeRun(Typeface typeface, std::span<const char32_t> characters, std::span<const std::uint32_t> clusters,
                  std::vector<Shaped>& glyphs);

    FT_LibraryRec_* library_ = nullptr;
    std::array<std::optional<Face>, kTypefaceCount> faces_;
    std::unordered_map<std::uint64_t, Typeface> choices_;
    std::unordered_map<std::uint64_t, std::vector<Shaped>> alone_;  // the glyphs of a character shaped alone
    hb_buffer_t* buffer_ = nullptr;                                 // kept between runs, with the room that it grew to
};

}  // namespace qm
