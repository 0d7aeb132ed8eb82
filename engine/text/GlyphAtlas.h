#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"

namespace qm {

// Glyphs drawn at the size at which they reach the screen, packed into shared textures. When those are
// full it starts afresh, so a glyph is looked up every time it is drawn.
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
    Entry store(const Image& image, Vec2 corner);
    void makeRoom(int width, int height);

    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<RefPtr<Texture>> pages_;
    // Glyphs fill the newest page in shelves, from its top left.
    int shelfTop_ = 0;
    int shelfHeight_ = 0;
    int shelfUsed_ = 0;
};

}  // namespace qm
