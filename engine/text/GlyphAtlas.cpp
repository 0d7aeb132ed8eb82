/*
 * Keeps drawn glyphs in texture pages, keyed by glyph, size and outline. A lookup that misses has
 * the glyph drawn, packs it onto the current shelf and remembers where it went. Coverage and
 * colour pages fill separately but share one limit, and reaching it, or losing a page, empties
 * both.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Fonts.h"

namespace qm {
namespace {

constexpr int kPageSide = 1024;
constexpr std::size_t kMostPages = 6;
constexpr float kWidestOutline = 64;

// Rounds to the nearest quarter within the range: 20.1 pixels become 80, which is 20 pixels again
// when drawn.
std::uint64_t quarters(float pixels, float most) {
    return static_cast<std::uint64_t>(std::clamp(pixels, 0.f, most) * 4 + 0.5f);
}

}  // namespace

const GlyphAtlas::Entry& GlyphAtlas::find(GlyphId glyph, float pixelsPerEm, float outlinePixels) {
    // A new GL context has none of the glyphs that the pages had.
    for (const Shelves* shelves : {&coverage_, &colours_}) {
        if (std::ranges::any_of(shelves->pages, [](const auto& page) { return page->isLost(); })) startAfresh();
    }
    const std::uint64_t size = quarters(pixelsPerEm, kLargestPixelsPerEm);
    const std::uint64_t outline = quarters(outlinePixels, kWidestOutline);
    // Each part has 16 bits to itself: the size reaches 1024 at most and the outline 256.
    const std::uint64_t key = outline << 48 | size << 32 | static_cast<std::uint64_t>(glyph.face) << 16 | glyph.index;
    if (const auto known = entries_.find(key); known != entries_.end()) return known->second;

    // Drawn at the rounded size, so the entry suits every request with the same key.
    const auto bitmap = Fonts::getInstance()->render(glyph, size / 4.f, outline / 4.f);
    // Storing may empty the table, so the entry is added afterwards. Glyphs without ink are kept
    // too, and aren't drawn again.
    const Entry entry = store(bitmap.image, bitmap.corner, bitmap.coloured ? colours_ : coverage_);
    return entries_[key] = entry;
}

// Each glyph keeps a clear border of one pixel, so that it stays smooth when scaled or turned.
GlyphAtlas::Entry GlyphAtlas::store(const Image& image, Vec2 corner, Shelves& shelves) {
    const int width = image.getWidth() + 2;
    const int height = image.getHeight() + 2;
    if (image.isEmpty() || width > kPageSide || height > kPageSide) return {};
    makeRoom(width, height, shelves);

    Texture* page = shelves.pages.back();
    // An image of 10 by 12 takes up 12 by 14 and is written one pixel in; the area and the box
    // returned both include the border.
    page->patch(shelves.used + 1, shelves.top + 1, image);
    const Rect area{Vec2{shelves.used, shelves.top} / kPageSide, Size{width, height} / kPageSide};
    shelves.used += width;
    shelves.height = std::max(shelves.height, height);
    return {page, area, {corner - Vec2{1, 1}, Size{width, height}}};
}

void GlyphAtlas::makeRoom(int width, int height, Shelves& shelves) {
    // A full shelf is closed at the height of its tallest glyph, and the next begins below it. If
    // the glyph doesn't fit below either, a new page is started.
    if (shelves.used + width > kPageSide) {
        shelves.top += shelves.height;
        shelves.used = shelves.height = 0;
    }
    if (!shelves.pages.empty() && shelves.top + height <= kPageSide) return;
    if (coverage_.pages.size() + colours_.pages.size() == kMostPages) startAfresh();
    shelves.pages.push_back(Texture::createPatched(kPageSide, kPageSide, shelves.format));
    shelves.top = shelves.used = shelves.height = 0;
}

void GlyphAtlas::startAfresh() {
    // Entries point into the pages without owning them, so both go together.
    entries_.clear();
    for (Shelves* shelves : {&coverage_, &colours_}) {
        shelves->pages.clear();
        shelves->top = shelves->used = shelves->height = 0;
    }
}

}  // namespace qm
