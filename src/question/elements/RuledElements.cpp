/*
 * Draws a rule across some content and sizes itself from that content, whose baseline it keeps.
 * Content that parses to nothing gives null, so the constructor can rely on having some.
 */
#include "question/elements/RuledElements.h"

#include "question/Parser.h"
#include "question/elements/LineNode.h"

namespace qm::object {

Element RuledElement::ruledAt(float level, const Json& value, Parser* parser, StyleFlags flags) {
    const Element content = parser->parseObject(value, flags);
    if (!content) return nullptr;
    return makeRef<RuledElement>(content, level, parser, flags);
}

RuledElement::RuledElement(Element content, float level, Parser* parser, StyleFlags flags)
    : OObject(parser, flags, "ruled"), content_(adopt(content)), line_(addRule()), level_(level) {
    RuledElement::compose();
}

void RuledElement::compose() {
    line_->setWidth(content_->width());
    // The line's length and position are derived from the content on each compose, so they follow
    // a change in its size.
    line_->setY(level_ * content_->height());
    setExtent({content_->width(), content_->height() + 2 * line_->height()}, content_->baseline());
}

}  // namespace qm::object
