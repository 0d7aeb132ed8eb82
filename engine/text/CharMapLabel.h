#pragma once

#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace qm {

// One line of ASCII text drawn from a picture of equal cells, which holds consecutive characters row by
// row from its top left. Anchored at its centre.
class CharMapLabel : public Node {
public:
    // `picture` is a frame name or a file; the cell is in design units. Null when the picture is missing.
    static RefPtr<CharMapLabel> create(const std::string& picture, const Size& cell, int firstCharacter);

    CharMapLabel(RefPtr<SpriteFrame> map, const Size& cell, int firstCharacter);

    // A character without a cell leaves a gap.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    std::string visibleText() const override { return text_; }
    void draw(Renderer& renderer, const Transform& world) override;

private:
    RefPtr<SpriteFrame> map_;
    Size cell_;
    int firstCharacter_;
    std::string text_;
};

}  // namespace qm
