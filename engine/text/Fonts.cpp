#include "engine/text/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <freetype/ftadvanc.h>
#include <freetype/ftglyph.h>
#include <freetype/ftoutln.h>
#include <freetype/ftstroke.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qm {
namespace {

// In the order of Typeface.
constexpr const char* kFacePatterns[] = {"Noto Sans CJK SC:style=Regular", "Noto Sans CJK SC:style=Bold", "Symbola",
                                         "Noto Color Emoji"};

// An emoji sits as a Chinese character does, and a little larger.
constexpr Rect kEmojiBox{0, -0.18f, 1.19f, 1.12f};
// The symbol face is thickened by this much, or it would look faint beside the Chinese one.
constexpr float kSymbolThickening = 0.022f;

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

std::array<Typeface, 4> searchOrder(Typeface preferred, char32_t character) {
    using enum Typeface;
    if (character >= 0x1F000 && character < 0x20000) return {Emoji, preferred, Symbol, Regular};
    // The symbol face has a handful of Chinese characters, which would stand out from the rest.
    const bool isChinese = (character >= 0x2E80 && character < 0xA000) || (character >= 0xFF00 && character < 0xFFF0);
    if (isChinese && preferred == Symbol) preferred = Regular;
    const bool isPictograph = character >= 0x2600 && character < 0x27C0;
    if (isPictograph || character == U'⭐') return {preferred, Emoji, Symbol, Regular};
    return {preferred, Regular, Symbol, Emoji};
}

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
        const unsigned char* source = coverage.buffer + y * coverage.pitch;
        std::uint8_t* pixel = image.row(y);
        for (unsigned x = 0; x < coverage.width; ++x, pixel += 4) pixel[0] = pixel[1] = pixel[2] = pixel[3] = source[x];
    }
    return image;
}

// Each pixel is the average of those that it covers in the BGRA source.
Image resample(const FT_Bitmap& source, int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const int top = y * source.rows / height;
        const int bottom = std::max<int>(top + 1, (y + 1) * source.rows / height);
        for (int x = 0; x < width; ++x) {
            const int left = x * source.width / width;
            const int right = std::max<int>(left + 1, (x + 1) * source.width / width);
            int sum[4] = {};
            for (int row = top; row < bottom; ++row) {
                for (int byte = left * 4; byte < right * 4; ++byte)
                    sum[byte % 4] += source.buffer[row * source.pitch + byte];
            }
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

Fonts::~Fonts() {
    FT_Done_FreeType(library_);
}

Typeface Fonts::typefaceNamed(std::string_view fontName) {
    if (fontName.find("Symbola") != std::string_view::npos) return Typeface::Symbol;
    return fontName.find("Bold") != std::string_view::npos ? Typeface::Bold : Typeface::Regular;
}

FT_Face Fonts::face(Typeface typeface) {
    const auto index = static_cast<std::size_t>(typeface);
    if (!faces_[index]) faces_[index] = openFace(library_, kFacePatterns[index]);
    return *faces_[index];
}

Fonts::Shape Fonts::shape(Typeface preferred, char32_t character) {
    const auto [entry, isNew] = shapes_.try_emplace(static_cast<std::uint64_t>(preferred) << 32 | character);
    if (isNew) entry->second = findShape(preferred, character);
    return entry->second;
}

Fonts::Shape Fonts::findShape(Typeface preferred, char32_t character) {
    for (const Typeface typeface : searchOrder(preferred, character)) {
        FT_Face candidate = face(typeface);
        const FT_UInt index = candidate ? FT_Get_Char_Index(candidate, character) : 0;
        if (index == 0) continue;
        const GlyphId id{typeface, static_cast<std::uint16_t>(index)};
        if (typeface == Typeface::Emoji) return {id, kEmojiBox.width};
        FT_Fixed advance = 0;
        FT_Get_Advance(candidate, index, FT_LOAD_NO_SCALE, &advance);
        return {id, static_cast<float>(advance) / candidate->units_per_EM};
    }
    return {{Typeface::Regular, 0}, 1};
}

Rect Fonts::ink(GlyphId glyph) {
    if (glyph.face == Typeface::Emoji) return kEmojiBox;
    FT_Face source = face(glyph.face);
    if (!source || FT_Load_Glyph(source, glyph.index, FT_LOAD_NO_SCALE) != 0) return {};
    const FT_Glyph_Metrics& box = source->glyph->metrics;
    const float em = source->units_per_EM;
    const Rect ink{box.horiBearingX / em, (box.horiBearingY - box.height) / em, box.width / em, box.height / em};
    return glyph.face == Typeface::Symbol && !ink.empty() ? ink.grown(kSymbolThickening / 2) : ink;
}

Fonts::Bitmap Fonts::render(GlyphId glyph, float pixelsPerEm, float outline) {
    if (glyph.face == Typeface::Emoji) return outline > 0 ? Bitmap{} : renderEmoji(glyph, pixelsPerEm);

    FT_Face source = face(glyph.face);
    if (!source || FT_Set_Char_Size(source, 0, toFixed(pixelsPerEm), 72, 72) != 0 ||
        FT_Load_Glyph(source, glyph.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return {};
    }
    if (glyph.face == Typeface::Symbol) {
        const FT_Pos extra = toFixed(pixelsPerEm * kSymbolThickening);
        FT_Outline_Embolden(&source->glyph->outline, extra);
        FT_Outline_Translate(&source->glyph->outline, -extra / 2, -extra / 2);
    }

    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(source->glyph, &shape) != 0) return {};
    if (outline > 0) grow(library_, shape, outline);
    Bitmap bitmap;
    if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        const auto* drawn = reinterpret_cast<FT_BitmapGlyph>(shape);
        bitmap = {whiteInk(drawn->bitmap), {drawn->left, drawn->top - static_cast<int>(drawn->bitmap.rows)}};
    }
    FT_Done_Glyph(shape);
    return bitmap;
}

// The face holds pictures of one size only.
Fonts::Bitmap Fonts::renderEmoji(GlyphId glyph, float pixelsPerEm) {
    FT_Face source = face(Typeface::Emoji);
    if (FT_Select_Size(source, 0) != 0 || FT_Load_Glyph(source, glyph.index, FT_LOAD_COLOR) != 0 ||
        source->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        return {};
    }
    const auto pixels = [pixelsPerEm](float ems) { return static_cast<int>(std::lround(ems * pixelsPerEm)); };
    return {resample(source->glyph->bitmap, pixels(kEmojiBox.width), pixels(kEmojiBox.height)),
            {0, pixels(kEmojiBox.y)},
            true};
}

}  // namespace qm
