/*
 * Draws a line of text by cutting one cell out of a shared picture for each byte. The layout uses
 * the cell size that was asked for, while the cutting divides the picture's real size evenly.
 */
#include "engine/text/CharMapLabel.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"

namespace qm {

RefPtr<CharMapLabel> CharMapLabel::create(const std::string& picture, const Size& cell, int firstCharacter) {
    auto map = SpriteFrameCache::getInstance()->getFrameOrFile(picture);
    // An empty cell is refused because draw divides by its sides.
    if (!map || cell.empty()) return nullptr;
    return makeRef<CharMapLabel>(std::move(map), cell, firstCharacter);
}

CharMapLabel::CharMapLabel(RefPtr<SpriteFrame> map, const Size& cell, int firstCharacter)
    : map_(std::move(map)), cell_(cell), firstCharacter_(firstCharacter) {
    setAnchor(anchor::kCenter);
}

void CharMapLabel::setString(const std::string& text) {
    text_ = text;
    // Every byte takes a cell's width, drawn or not.
    setSize({text.size() * cell_.width, cell_.height});
}

void CharMapLabel::draw(Renderer& renderer, const Transform& world) {
    // The picture's size is rounded to whole pixels, so its cells are counted rather than measured.
    const Size map = map_->getSize();
    const int columns = static_cast<int>(std::lround(map.width / cell_.width));
    const int rows = static_cast<int>(std::lround(map.height / cell_.height));
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // Taken as unsigned, or bytes above 127 would turn negative.
        const int index = static_cast<unsigned char>(text_[i]) - firstCharacter_;
        // This also covers a picture smaller than half a cell: with no columns or rows every index
        // is skipped before the divisions below.
        if (index < 0 || index >= columns * rows) continue;
        const Size cell{map.width / columns, map.height / rows};
        // Rows are numbered from the top but y runs up from the bottom. With 10 columns and 3
        // rows, index 12 is column 2 of row 1, and its corner lies 3 - 1 - 1 = 1 cell up.
        const Vec2 corner{index % columns * cell.width, (rows - 1 - index / columns) * cell.height};
        const Quad quad =
            makeQuad({{i * cell_.width, 0}, cell_}, map_->textureAreaOf({corner, cell}), Tint::of(displayedColor()));
        renderer.draw(map_->getTexture(), quad, world, globalZ());
    }
}

}  // namespace qm
