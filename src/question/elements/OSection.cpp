/*
 * Breaks its content into lines to fit maxWidth_ and stacks them. Each compose() starts over: it
 * frees the parts from the old lines, collects the pieces from content_ and builds new runs. A new
 * width or a size change inside therefore rebuilds the lines.
 */
#include "question/elements/OSection.h"

#include <ranges>

#include "base/Text.h"
#include "question/Parser.h"

namespace qm::object {

RefPtr<OSection> OSection::create(Element content, Parser* parser, StyleFlags flags, float maxWidth) {
    return makeRef<OSection>(std::move(content), parser, flags, maxWidth);
}

// A negative maxWidth stands for the parser's.
OSection::OSection(Element content, Parser* parser, StyleFlags flags, float maxWidth)
    : OObject(parser, flags, "section"),
      content_(std::move(content)),
      maxWidth_(maxWidth < 0 ? parser->maxWidth() : maxWidth) {
    OSection::compose();
}

float OSection::getFirstBaseLine() const {
    return lines_.empty() ? 0 : lines_.front()->y() + lines_.front()->baseline();
}

void OSection::limitSizeWidth(float width) {
    maxWidth_ = width;
    compose();
}

void OSection::compose() {
    if (!content_) return;
    releaseLines();
    breakIntoLines();
    stackLines();
}

void OSection::onResize() {
    // The outer elements may drop this one while they recompose, and resizeCallback is still read
    // after that.
    const Element self(this);
    OObject::onResize();
    if (resizeCallback) resizeCallback();
}

void OSection::releaseLines() {
    // The parts leave first, so that removing the old lines does not take them along as children.
    for (const auto& line : lines_) line->detachParts();
    removeAllChildren();
    lines_.clear();
}

// One pass over the pieces. The piece that does not fit is cut, and its tail takes its place for the next line.
void OSection::breakIntoLines() {
    std::vector<Element> pieces;
    content_->collectPieces(pieces);

    std::vector<Element> line;
    float used = 0;
    const auto endLine = [&] {
        // An empty line adds nothing, so two newlines in a row leave no blank line between them.
        if (!line.empty()) lines_.push_back(makeRef<OMerge>(std::exchange(line, {}), parser(), flags()));
        used = 0;
    };
    for (Element& piece : pieces) {
        // With a limit of 100 and 70 used, a plain piece of 50 comes back as the tail, the line
        // ends and the piece fits on the next. On an empty line breakObject() is forced to leave
        // something, without which the loop might not end.
        while (piece && (piece->hasNewline() || used + piece->width() > maxWidth_)) {
            auto [head, tail] = piece->breakObject(maxWidth_ - used, used == 0);
            if (head) line.push_back(std::move(head));
            endLine();
            piece = std::move(tail);
        }
        if (!piece) continue;
        used += piece->width();
        line.push_back(std::move(piece));
    }
    endLine();
}

void OSection::stackLines() {
    const float padding = parser()->getLinePadding(flags());
    Size size;
    // Goes from the bottom up, with padding on both sides of each line: at padding 4, lines of 20
    // over 30 lie at 42 and 4 and make 66.
    for (const auto& line : lines_ | std::views::reverse) {
        line->setPosition(0, size.height + padding);
        size = {std::max(size.width, line->width()), size.height + line->height() + 2 * padding};
    }
    for (const auto& line : lines_) addChild(line);
    setExtent({std::min(size.width, maxWidth_), size.height}, lines_.empty() ? 0 : lines_.back()->baseline());
}

std::string OSection::toString() const {
    return format("#%s[%d][%zu][%s]", name(), referenceCount(), lines_.size(), content_ ? content_->toString() : "");
}

}  // namespace qm::object
