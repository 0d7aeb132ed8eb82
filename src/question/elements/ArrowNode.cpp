/*
 * Builds a right arrow from a rule and a triangle glyph stretched to a fixed head size.
 */
#include "question/elements/ArrowNode.h"

#include "question/Parser.h"
#include "question/elements/Glyphs.h"
#include "question/elements/LineNode.h"

namespace qm::object {

Element ArrowNode::create(Parser* parser, StyleFlags flags, float length) {
    return makeRef<ArrowNode>(parser, flags, length);
}

ArrowNode::ArrowNode(Parser* parser, StyleFlags flags, float length) : OObject(parser, flags | kSymbolFont, "arrow") {
    const float middle = 0.25f * fontSize();
    const Size head{0.3f * fontSize(), 0.24f * fontSize()};
    // The rule ends halfway into the head, so they overlap: at font size 100 and length 200 it
    // stops at 185 while the head spans 170 to 200.
    addRule(length - head.width / 2)->setY(middle);
    fitInk(*adopt(parser->createLabel("▸", this->flags())), {{length - head.width, middle - head.height / 2}, head});
    setExtent({length, 2 * middle}, 0);
}

}  // namespace qm::object
