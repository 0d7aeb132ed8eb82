/*
 * Stacks a body with optional parts above and below it, and sets optional content to the right.
 * Both factories lead to the constructor, which adopts the parts and composes them. Composing
 * first finds how far everything reaches below and above the shared baseline, then derives each
 * position from that.
 */
#include "question/elements/OVerticalMark.h"

#include "question/Parser.h"

namespace qm::object {

Element OVerticalMark::create(const Parts& parts, Parser* parser, StyleFlags flags) {
    if (!parts.body) return nullptr;
    return makeRef<OVerticalMark>(parts, parser, flags);
}

Element OVerticalMark::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    return create({.body = parser->parseMember(value, "body", flags),
                   .top = parser->parseMember(value, "top", raised(flags)),
                   .bottom = parser->parseMember(value, "bottom", raised(flags)),
                   .content = parser->parseMember(value, "content", flags)},
                  parser, flags);
}

OVerticalMark::OVerticalMark(const Parts& parts, Parser* parser, StyleFlags flags)
    : OObject(parser, flags, "verticalmark"),
      body_(adopt(parts.body)),
      top_(adopt(parts.top)),
      bottom_(adopt(parts.bottom)),
      content_(adopt(parts.content)) {
    OVerticalMark::compose();
}

void OVerticalMark::compose() {
    // With a body of baseline 10 and ascent 10, marks 8 high and content of baseline 14 and ascent
    // 20, `below` is 18 and `above` is 20. The content then sits at 4 and the body at 8, which
    // puts both baselines at 18.
    const float stackWidth = std::max({body_->width(), widthOf(top_), widthOf(bottom_)});
    float below = body_->baseline() + heightOf(bottom_);
    float above = body_->ascent() + heightOf(top_);
    if (content_) {
        below = std::max(below, content_->baseline());
        above = std::max(above, content_->ascent());
        content_->setPosition(stackWidth, below - content_->baseline());
    }

    const auto stack = [&](OObject* part, float y) {
        if (part) part->setPosition((stackWidth - part->width()) / 2, y);
    };
    const float bodyY = below - body_->baseline();
    stack(body_, bodyY);
    stack(bottom_, bodyY - heightOf(bottom_));
    stack(top_, bodyY + body_->height());
    setExtent({stackWidth + widthOf(content_), below + above}, below);
}

}  // namespace qm::object
