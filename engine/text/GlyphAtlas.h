#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"

namespace qm {

// Glyphs drawn at the size at which they reach the screen, packed into shared textures: their coverage alone, a byte
// a pixel, and emoji in colour. The GPU holds the only copy of a page. When the pages are full it starts afresh, so a
// glyph is looked up every time it is drawn.
class GlyphAtlas : public Singleton<GlyphAtlas> {
public:
    static constexpr float kLargestPixelsPerEm = 256;

    struct Entry {
        Texture* page = nullptr;  // null for a glyph without ink
        Rect area;                // of the page
        Rect box;                 // in pixels from the pen
    };

    // Sizes count in quarters of a pixel. The entry is valid until the next call.
    const Entry& find(GlyphId glyph, float pixelsPerEm, float outlinePixels);

private:
    // Pages of one format, filled in shelves from the top left of the newest.
    struct Shelves {
        Texture::Format format;
        std::vector<RefPtr<Texture>> pages;
        int top = 0;
        int height = 0;
        int used = 0;
    };

    Entry store(const Image& image, Vec2 corner, Shelves& shelves);
    void makeRoom(int width, int height, Shelves& shelves);
    void startAfresh();

    std::unordered_map<std::uint64_t, Entry> entries_;
    Shelves coverage_{Texture::Format::Alpha};
    Shelves colours_{Texture::Format::Rgba};
};

}  // namespace qm
