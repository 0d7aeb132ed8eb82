/*
 * Stacks parsed lines from top to bottom and puts a brace on their left. The factory collects the
 * lines, the constructor adopts them as children, and compose() measures them all before placing
 * any, since the brace needs the total height.
 */
#include "question/elements/OEquation.h"

#include "question/Parser.h"
#include "question/elements/Bracket.h"

namespace qm::object {

Element OEquation::fromJson(const Json& element, Parser* parser, StyleFlags flags) {
    if (!element["value"].isArray()) return nullptr;
    std::vector<Element> lines;
    for (const Json& entry : element["value"].elements()) {
        if (!parser->hasRoom()) break;
        if (Element line = parser->parseObject(entry, flags)) lines.push_back(std::move(line));
    }
    const std::string_view direction = element["direction"].view();
    return makeRef<OEquation>(lines, direction != "right" && direction != "both", parser, flags);
}

OEquation::OEquation(const std::vector<Element>& lines, bool braced, Parser* parser, StyleFlags flags)
    : OObject(parser, flags, "equation"), braced_(braced) {
    for (const Element& line : lines) lines_.push_back(adopt(line));
    OEquation::compose();
}

void OEquation::compose() {
    if (lines_.empty()) return;
    const float padding = parser()->getLinePadding(flags());
    const float gap = 2 * padding;
    // Starting at minus one gap cancels the gap counted with the first line. With padding 4, lines
    // of 20 and 30 give -8 + 28 + 38 = 58.
    Size block{0, -gap};
    for (const OObject* line : lines_)
        block = {std::max(block.width, line->width()), block.height + gap + line->height()};

    // A brace is made for one height, so a recomposition keeps it only while that height still
    // matches.
    if (braced_ && (!brace_ || brace_->height() != block.height)) {
        if (brace_) brace_->removeFromParent();
        brace_ = adopt(Bracket::create(parser(), flags(), block.height));
    }
    const float left = brace_ ? brace_->width() : padding;
    float top = block.height;
    for (OObject* line : lines_) {
        line->setPosition(left, top - line->height());
        top = line->y() - gap;
    }
    setExtent({left + block.width + padding, block.height}, block.height / 2);
}

}  // namespace qm::object
