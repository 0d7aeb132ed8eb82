/*
 * Finds, shapes and draws glyphs with fontconfig, HarfBuzz and FreeType. A character is first
 * matched to a face, then runs of one face are shaped into glyphs measured in ems, and each glyph
 * is at last drawn at a pixel size. All of these steps go through one table of faces, which are
 * opened on first use and kept until the end. Choices of face and glyphs of lone characters are
 * remembered as well. Emoji take their own path throughout, since they are pictures that are
 * fitted into a fixed box.
 */
#include "engine/text/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <freetype/ftglyph.h>
#include <freetype/ftoutln.h>
#include <freetype/ftstroke.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qm {
namespace {

// In the order of Typeface.
constexpr const char* kFacePatterns[kTypefaceCount] = {"Noto Sans CJK SC:style=Regular", "Noto Sans CJK SC:style=Bold",
                                                       "Symbola", "Noto Color Emoji", "HanaMinB"};

// An emoji sits as a Chinese character does, and a little larger.
constexpr Rect kEmojiBox{0, -0.18f, 1.19f, 1.12f};
// The symbol face is thickened by this much, or it would look faint beside the Chinese one.
constexpr float kSymbolThickening = 0.022f;

// FreeType counts in 64ths of a pixel, so 1.5 pixels become 96.
FT_Pos toFixed(float pixels) {
    return std::lround(pixels * 64);
}

// Listing by exact name is far quicker than fontconfig's best-match search.
FT_Face openFace(FT_Library library, const char* name) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* found = FcFontList(nullptr, pattern, wanted);
    FT_Face face = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // The file name belongs to the found set, so the face is opened before the set is destroyed.
    if (found && found->nfont > 0 && FcPatternGetString(found->fonts[0], FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(found->fonts[0], FC_INDEX, 0, &index);
        FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face);
    }
    if (!face) std::fprintf(stderr, "The font \"%s\" is not installed.\n", name);
    if (found) FcFontSetDestroy(found);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return face;
}

// A face may come twice in the order, as when the preferred one is Regular; that costs a second
// lookup and changes nothing. Text puts emoji last, even for characters that would otherwise begin
// with them.
std::array<Typeface, kTypefaceCount> searchOrder(Typeface preferred, char32_t character,
                                                 Fonts::Presentation presentation) {
    using enum Typeface;
    using Presentation = Fonts::Presentation;
    if (presentation == Presentation::Text) return {preferred, Regular, Symbol, Rare, Emoji};
    // Characters in this range go to the emoji face without being asked: 0x1F600 tries Emoji
    // before the preferred face, unless text was requested.
    if (presentation == Presentation::Emoji || (character >= 0x1F000 && character < 0x20000))
        return {Emoji, preferred, Symbol, Regular, Rare};
    // The symbol face has a handful of Chinese characters, which would stand out from the rest.
    const bool isChinese = (character >= 0x2E80 && character < 0xA000) || (character >= 0xFF00 && character < 0xFFF0);
    if (isChinese && preferred == Symbol) preferred = Regular;
    const bool isPictograph = character >= 0x2600 && character < 0x27C0;
    // Here the preferred face still wins if it has the character, but emoji come before the symbol
    // face.
    if (isPictograph || character == U'⭐') return {preferred, Emoji, Symbol, Regular, Rare};
    return {preferred, Regular, Symbol, Rare, Emoji};
}

// Replaces the glyph with its outer border, which lies the given number of pixels outside the old
// edge and is filled when drawn. The old glyph is released on the way. If no stroker can be made,
// the glyph stays as it was.
void grow(FT_Library library, FT_Glyph& glyph, float pixels) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library, &stroker) != 0) return;
    FT_Stroker_Set(stroker, toFixed(pixels), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph_StrokeBorder(&glyph, stroker, false, true);
    FT_Stroker_Done(stroker);
}

Image whiteInk(const FT_Bitmap& coverage) {
    Image image(coverage.width, coverage.rows);
    for (int y = 0; y < image.getHeight(); ++y) {
        // Rows are stepped by the pitch, as they may be padded beyond the width.
        const unsigned char* source = coverage.buffer + y * coverage.pitch;
        std::uint8_t* pixel = image.row(y);
        // The coverage goes into all four channels, which is white with premultiplied alpha: a
        // half covered pixel becomes 128, 128, 128, 128.
        for (unsigned x = 0; x < coverage.width; ++x, pixel += 4) pixel[0] = pixel[1] = pixel[2] = pixel[3] = source[x];
    }
    return image;
}

// Each pixel is the average of those that it covers in the BGRA source.
Image resample(const FT_Bitmap& source, int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const int top = y * source.rows / height;
        // Shrinking 100 rows to 40, row 1 averages source rows 2 to 4. Enlarging 2 rows to 4, row
        // 0 would span none, so at least one row is taken; otherwise the average would divide by
        // zero. Columns work the same way.
        const int bottom = std::max<int>(top + 1, (y + 1) * source.rows / height);
        for (int x = 0; x < width; ++x) {
            const int left = x * source.width / width;
            const int right = std::max<int>(left + 1, (x + 1) * source.width / width);
            int sum[4] = {};
            for (int row = top; row < bottom; ++row) {
                for (int byte = left * 4; byte < right * 4; ++byte)
                    sum[byte % 4] += source.buffer[row * source.pitch + byte];
            }
            // Blue and red change places to make RGBA. FreeType's colours are premultiplied
            // already, so plain averages keep clear pixels from tinting the edges.
            std::swap(sum[0], sum[2]);
            for (int i = 0; i < 4; ++i) image.row(y)[x * 4 + i] = sum[i] / ((bottom - top) * (right - left));
        }
    }
    return image;
}

}  // namespace

Fonts::Fonts() {
    FT_Init_FreeType(&library_);
}

// The shapers hold references to FreeType's faces, so they are destroyed before the library, which
// closes the faces that are still open.
Fonts::~Fonts() {
    hb_buffer_destroy(buffer_);
    for (const auto& opened : faces_) {
        if (opened && opened->shaper) hb_font_destroy(opened->shaper);
    }
    FT_Done_FreeType(library_);
}

// Looks for a part of the name, with case counting. Symbola is tried first, so a name that holds
// both words gives the symbol face.
Typeface Fonts::typefaceNamed(std::string_view fontName) {
    if (fontName.find("Symbola") != std::string_view::npos) return Typeface::Symbol;
    return fontName.find("Bold") != std::string_view::npos ? Typeface::Bold : Typeface::Regular;
}

// The shaper reads the face's tables through FreeType, which keeps them; its sizes are in the face's own units.
const Fonts::Face& Fonts::face(Typeface typeface) {
    auto& opened = faces_[static_cast<std::size_t>(typeface)];
    // The entry is filled before the font is searched for, so a face that isn't installed is
    // remembered as well, and the search and its message don't happen again.
    if (!opened) {
        opened.emplace();
        opened->outlines = openFace(library_, kFacePatterns[static_cast<std::size_t>(typeface)]);
        if (opened->outlines) {
            hb_face_t* tables = hb_ft_face_create_referenced(opened->outlines);
            opened->shaper = hb_font_create(tables);
            // The font keeps its own reference to the tables, so this one can be given up.
            hb_face_destroy(tables);
        }
    }
    return *opened;
}

bool Fonts::has(Typeface typeface, char32_t character) {
    const Face& candidate = face(typeface);
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the box for unknown characters and doesn't count as having one. A face that isn't
    // installed has none.
    return candidate.shaper && hb_font_get_nominal_glyph(candidate.shaper, character, &glyph) && glyph != 0;
}

Typeface Fonts::faceFor(Typeface preferred, char32_t character, Presentation presentation) {
    // The three parts share no bits: the character takes the low 32, the preferred face starts at
    // bit 32 and the presentation at bit 40. Emoji presentation, face number 1 and character 0x41
    // give 0x10100000041.
    const std::uint64_t key =
        static_cast<std::uint64_t>(presentation) << 40 | static_cast<std::uint64_t>(preferred) << 32 | character;
    const auto [entry, isNew] = choices_.try_emplace(key);
    if (isNew) entry->second = findFace(preferred, character, presentation);
    return entry->second;
}

Typeface Fonts::findFace(Typeface preferred, char32_t character, Presentation presentation) {
    for (const Typeface typeface : searchOrder(preferred, character, presentation)) {
        // Asking opens the face, so one further down the order is loaded only when those before it
        // lack the character.
        if (has(typeface, character)) return typeface;
    }
    return Typeface::Regular;
}

// A text is often a character alone, in a label of its own or between characters of other faces: its glyphs are kept,
// as few as there are characters in use.
void Fonts::shape(Typeface typeface, std::span<const char32_t> characters, std::span<const std::uint32_t> clusters,
                  std::vector<Shaped>& glyphs) {
    // Longer runs are shaped afresh each time, because joining and kerning depend on the
    // neighbours.
    if (characters.size() != 1) return shapeRun(typeface, characters, clusters, glyphs);
    const auto [entry, isNew] = alone_.try_emplace(static_cast<std::uint64_t>(typeface) << 32 | characters[0]);
    if (isNew) {
        const std::uint32_t first = 0;
        shapeRun(typeface, characters, {&first, 1}, entry->second);
    }
    // Each glyph is copied, so the kept one stays free of the cluster of this text. One character
    // can give several glyphs, or none if it is ignorable.
    for (Shaped glyph : entry->second) {
        glyph.cluster = clusters[0];
        glyphs.push_back(glyph);
    }
}

// Appends to what the list already holds. There must be one cluster for each character, and
// HarfBuzz carries it over to the glyphs that come of it.
void Fonts::shapeRun(Typeface typeface, std::span<const char32_t> characters, std::span<const std::uint32_t> clusters,
                     std::vector<Shaped>& glyphs) {
    const Face& source = face(typeface);
    if (!source.shaper) {
        // Without the face each character still takes one em, so the text keeps a width, though
        // render draws nothing for it.
        for (const std::uint32_t cluster : clusters) glyphs.push_back({{typeface, 0}, 1, {}, cluster});
        return;
    }
    if (!buffer_) buffer_ = hb_buffer_create();
    hb_buffer_t* buffer = buffer_;
    hb_buffer_clear_contents(buffer);
    // Clearing drops the content type and adding characters one by one doesn't restore it, yet
    // guessing the script below requires it.
    hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
    for (std::size_t i = 0; i < characters.size(); ++i) hb_buffer_add(buffer, characters[i], clusters[i]);
    // Set before the guess, which fills in just what is still unset, so a right-to-left script is
    // laid out from the left too.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    hb_shape(source.shaper, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    // The shaper answers in the face's units: an advance of 600 in a face of 1000 units is 0.6 em.
    const float em = static_cast<float>(hb_face_get_upem(hb_font_get_face(source.shaper)));
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds the index of a glyph and no longer a character; OpenType
        // indices fit into 16 bits.
        const GlyphId id{typeface, static_cast<std::uint16_t>(infos[i].codepoint)};
        // An emoji sits in the box of a Chinese character, whatever the size of its picture.
        if (typeface == Typeface::Emoji) {
            // A glyph without an advance, such as a mark, keeps none instead of gaining a box's
            // width.
            glyphs.push_back({id, positions[i].x_advance > 0 ? kEmojiBox.width : 0, {}, infos[i].cluster});
        } else {
            glyphs.push_back(
                {id, positions[i].x_advance / em,
                 Vec2{static_cast<float>(positions[i].x_offset), static_cast<float>(positions[i].y_offset)} / em,
                 infos[i].cluster});
        }
    }
}

Rect Fonts::ink(GlyphId glyph) {
    if (glyph.face == Typeface::Emoji) return kEmojiBox;
    FT_Face source = face(glyph.face).outlines;
    if (!source || FT_Load_Glyph(source, glyph.index, FT_LOAD_NO_SCALE) != 0) return {};
    const FT_Glyph_Metrics& box = source->glyph->metrics;
    const float em = source->units_per_EM;
    // FreeType gives the top edge, so the height is taken off to reach the bottom: a top of 700
    // and a height of 900 in 1000 units put it at -0.2.
    const Rect ink{box.horiBearingX / em, (box.horiBearingY - box.height) / em, box.width / em, box.height / em};
    // Render thickens symbols by the whole amount, which is half on each side. A space has no ink
    // and must stay empty.
    return glyph.face == Typeface::Symbol && !ink.empty() ? ink.grown(kSymbolThickening / 2) : ink;
}

// An emoji has no outline, so asking for one gives an empty bitmap. Any failure does too.
Fonts::Bitmap Fonts::render(GlyphId glyph, float pixelsPerEm, float outline) {
    if (glyph.face == Typeface::Emoji) return outline > 0 ? Bitmap{} : renderEmoji(glyph, pixelsPerEm);

    FT_Face source = face(glyph.face).outlines;
    // At 72 dots to the inch a point is a pixel, so the size can be given in pixels. Hinting is
    // off to keep shapes in step with the unhinted advances, and bitmaps are off since the steps
    // below need an outline.
    if (!source || FT_Set_Char_Size(source, 0, toFixed(pixelsPerEm), 72, 72) != 0 ||
        FT_Load_Glyph(source, glyph.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return {};
    }
    if (glyph.face == Typeface::Symbol) {
        const FT_Pos extra = toFixed(pixelsPerEm * kSymbolThickening);
        FT_Outline_Embolden(&source->glyph->outline, extra);
        // Emboldening pushes the glyph up and to the right, so it is moved back by half. At 100
        // pixels per em the extra is 141 64ths, and the shift 70.
        FT_Outline_Translate(&source->glyph->outline, -extra / 2, -extra / 2);
    }

    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(source->glyph, &shape) != 0) return {};
    if (outline > 0) grow(library_, shape, outline);
    Bitmap bitmap;
    // On success the outline is released and replaced by its bitmap, so one release below serves
    // both outcomes. The pixels are copied into the image before that.
    if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        const auto* drawn = reinterpret_cast<FT_BitmapGlyph>(shape);
        // The corner is the bottom one: a top of 20 with 25 rows lies at -5, below the baseline.
        bitmap = {whiteInk(drawn->bitmap), {drawn->left, drawn->top - static_cast<int>(drawn->bitmap.rows)}};
    }
    FT_Done_Glyph(shape);
    return bitmap;
}

// The face holds pictures of one size only.
Fonts::Bitmap Fonts::renderEmoji(GlyphId glyph, float pixelsPerEm) {
    FT_Face source = face(Typeface::Emoji).outlines;
    if (!source || FT_Select_Size(source, 0) != 0 || FT_Load_Glyph(source, glyph.index, FT_LOAD_COLOR) != 0 ||
        source->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        return {};
    }
    // At 100 pixels per em the picture is fitted into 119 by 112 pixels, with its bottom 18 below
    // the baseline.
    const auto pixels = [pixelsPerEm](float ems) { return static_cast<int>(std::lround(ems * pixelsPerEm)); };
    return {resample(source->glyph->bitmap, pixels(kEmojiBox.width), pixels(kEmojiBox.height)),
            {0, pixels(kEmojiBox.y)},
            true};
}

}  // namespace qm
