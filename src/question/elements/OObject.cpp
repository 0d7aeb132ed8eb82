/*
 * Supplies the defaults shared by the elements: extent and baseline, strokes, line breaking and
 * the way a size change travels outwards.
 */
#include "question/elements/OObject.h"

#include "base/Text.h"
#include "question/Parser.h"
#include "question/elements/LineNode.h"

namespace qm::object {

Element OObject::create(Parser* parser, StyleFlags flags) {
    return makeRef<OObject>(parser, flags);
}

OObject::OObject(Parser* parser, StyleFlags flags, std::string name) : parser_(parser), flags_(flags) {
    setName(std::move(name));
}

OObject::~OObject() = default;

void OObject::setExtent(Size size, float baseline) {
    setSize(size);
    baseline_ = baseline;
}

void OObject::onResize() {
    const Element self(this);  // a section replaces its lines, and this may be one
    compose();
    // The climb ends at the first parent that is no element. From a picture in a section it passes
    // through the line, which is composed before the section breaks its content anew.
    if (auto* outer = dynamic_cast<OObject*>(parent())) outer->onResize();
}

void OObject::limitSizeWidth(float limit) {
    if (width() > limit) setSize({limit, height()});
}

// A plain element cannot be cut. One 120 wide with 80 left moves on whole, unless forced: then it
// stays and its width is set to 80.
OObject::Pieces OObject::breakObject(float room, bool force) {
    if (width() > room && !force) return {nullptr, this};
    limitSizeWidth(room);
    return {this, nullptr};
}

std::string OObject::toString() const {
    return format("{%s}", name());
}

float OObject::fontSize() const {
    return parser_->getFontSize(flags_);
}

LineNode* OObject::addRule(float length) {
    return adopt(LineNode::create(length, parser_->getLineWidth(flags_), parser_->color()));
}

}  // namespace qm::object
