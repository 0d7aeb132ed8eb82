/*
 * Scales a label by the ratio of box to ink, then offsets its position by the scaled ink origin; a
 * label without ink stays untouched.
 */
#include "question/elements/Glyphs.h"

namespace qm::object {

void fitInk(Label& glyph, const Rect& box) {
    const Rect ink = glyph.getInkBounds();
    if (ink.empty()) return;
    glyph.setAnchor(anchor::kBottomLeft);
    glyph.setScale(box.width / ink.width, box.height / ink.height);
    glyph.setPosition(box.x - ink.x * glyph.scaleX(), box.y - ink.y * glyph.scaleY());
}

}  // namespace qm::object
