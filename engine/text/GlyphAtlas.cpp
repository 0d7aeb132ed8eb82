#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Fonts.h"

namespace qm {
namespace {

constexpr int kPageSide = 1024;
constexpr std::size_t kMostPages = 6;
constexpr float kWidestOutline = 64;

std::uint64_t quarters(float pixels, float most) {
    return static_cast<std::uint64_t>(std::clamp(pixels, 0.f, most) * 4 + 0.5f);
}

}  // namespace

const GlyphAtlas::Entry& GlyphAtlas::find(GlyphId glyph, float pixelsPerEm, float outlinePixels) {
    const std::uint64_t size = quarters(pixelsPerEm, kLargestPixelsPerEm);
    const std::uint64_t outline = quarters(outlinePixels, kWidestOutline);
    const std::uint64_t key = outline << 48 | size << 32 | static_cast<std::uint64_t>(glyph.face) << 16 | glyph.index;
    if (const auto known = entries_.find(key); known != entries_.end()) return known->second;

    const auto bitmap = Fonts::getInstance()->render(glyph, size / 4.f, outline / 4.f);
    const Entry entry = store(bitmap.image, bitmap.corner);
    return entries_[key] = entry;
}

// Each glyph keeps a clear border of one pixel, so that it stays smooth when scaled or turned.
GlyphAtlas::Entry GlyphAtlas::store(const Image& image, Vec2 corner) {
    const int width = image.getWidth() + 2;
    const int height = image.getHeight() + 2;
    if (image.isEmpty() || width > kPageSide || height > kPageSide) return {};
    makeRoom(width, height);

    Texture* page = pages_.back();
    Image& pixels = page->edit(shelfTop_, height);
    for (int y = 0; y < image.getHeight(); ++y) {
        std::copy_n(image.row(y), image.getWidth() * 4, pixels.row(shelfTop_ + 1 + y) + (shelfUsed_ + 1) * 4);
    }
    const Rect area{Vec2{shelfUsed_, shelfTop_} / kPageSide, Size{width, height} / kPageSide};
    shelfUsed_ += width;
    shelfHeight_ = std::max(shelfHeight_, height);
    return {page, area, {corner - Vec2{1, 1}, Size{width, height}}};
}

void GlyphAtlas::makeRoom(int width, int height) {
    if (shelfUsed_ + width > kPageSide) {
        shelfTop_ += shelfHeight_;
        shelfUsed_ = shelfHeight_ = 0;
    }
    if (!pages_.empty() && shelfTop_ + height <= kPageSide) return;
    if (pages_.size() == kMostPages) {
        pages_.clear();
        entries_.clear();
    }
    pages_.push_back(Texture::create(Image(kPageSide, kPageSide), Texture::Usage::Changing));
    shelfTop_ = shelfUsed_ = shelfHeight_ = 0;
}

}  // namespace qm
