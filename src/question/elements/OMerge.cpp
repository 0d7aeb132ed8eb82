/*
 * Lines parts up from left to right on a shared baseline. parts_ owns the elements whether or not
 * they are children at the moment: a section detaches them through collectPieces(), puts them into
 * other runs as lines, and detaches them from those before the next break.
 */
#include "question/elements/OMerge.h"

#include <ranges>

#include "question/Parser.h"

namespace qm::object {

Element OMerge::create(std::vector<Element> parts, Parser* parser, StyleFlags flags) {
    return makeRef<OMerge>(std::move(parts), parser, flags);
}

Element OMerge::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    if (!value.isArray()) return nullptr;
    std::vector<Element> parts;
    for (const Json& entry : value.elements()) {
        if (!parser->hasRoom()) break;
        parts.push_back(parser->parseObject(entry, flags));
    }
    return create(std::move(parts), parser, flags);
}

OMerge::OMerge(std::vector<Element> parts, Parser* parser, StyleFlags flags)
    : OObject(parser, flags, "merge"), parts_(std::move(parts)) {
    // Null parts go first, as the steps below read each part without a check.
    std::erase_if(parts_, [](const Element& part) { return !part; });
    hasNewline_ = std::ranges::any_of(parts_, [](const Element& part) { return part->hasNewline(); });
    OMerge::compose();
}

void OMerge::compose() {
    // Parts 20 high with baseline 10 and 50 high with baseline 30 give 30 below and 20 above; the
    // first is then raised by 20.
    float below = 0;
    float above = 0;
    for (const Element& part : parts_) {
        below = std::max(below, part->baseline());
        above = std::max(above, part->ascent());
    }
    float x = 0;
    for (const Element& part : parts_) {
        if (part->parent() != this) addChild(part);
        part->setPosition(x, below - part->baseline());
        x += part->width();
    }
    setExtent({x, below + above}, below);
}

void OMerge::collectPieces(std::vector<Element>& pieces) {
    detachParts();
    for (const Element& part : parts_) part->collectPieces(pieces);
}

void OMerge::detachParts() {
    for (const Element& part : parts_ | std::views::reverse) {
        // A part that a line holds by now is left to that line.
        if (part->parent() == this) part->detach();
    }
}

std::string OMerge::toString() const {
    std::string text = "{merge: [";
    for (const Element& part : parts_) text += part->toString() + ",";
    return text + "]}";
}

}  // namespace qm::object
