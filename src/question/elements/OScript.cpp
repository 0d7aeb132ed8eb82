/*
 * Places a superscript and a subscript to the right of a front term. compose() raises the front by
 * as much as the subscript hangs below it, which keeps the subscript's lower edge at 0, and takes
 * the middle of the front as the baseline.
 */
#include "question/elements/OScript.h"

#include "question/Parser.h"

namespace qm::object {

Element OScript::create(Element front, Element sup, Element sub, Parser* parser, StyleFlags flags) {
    if (!front && !sub) return nullptr;
    return makeRef<OScript>(front, sup, sub, parser, flags);
}

Element OScript::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    return withFrontIn(flags, value, parser, flags);
}

// Only the front gets frontFlags, so OPc can enlarge its letter without its scripts.
Element OScript::withFrontIn(StyleFlags frontFlags, const Json& value, Parser* parser, StyleFlags flags) {
    const Element front = parser->parseMember(value, "front", frontFlags);
    const Element sub = parser->parseMember(value, "sub", raised(flags));
    const Element sup = parser->parseMember(value, "sup", raised(flags));
    return create(front, sup, sub, parser, flags);
}

OScript::OScript(Element front, Element sup, Element sub, Parser* parser, StyleFlags flags)
    : OObject(parser, flags, "script"), front_(adopt(front)), sup_(adopt(sup)), sub_(adopt(sub)) {
    OScript::compose();
}

void OScript::compose() {
    const Size front = front_ ? front_->size() : Size{0, fontSize()};
    float lift = 0;
    if (sub_) {
        // A front of 20 and a subscript of 10 give 10 - min(11, 8.5) = 1.5.
        lift = sub_->height() - std::min(0.55f * front.height, 0.85f * sub_->height());
        sub_->setPosition(front.width, 0);
    }
    float top = lift + front.height;
    if (sup_) {
        // The superscript starts at 55% of the front or higher and the subscript ends there or
        // lower, so the two do not overlap. With both 10 high on a front of 20, it starts at 1.5 +
        // max(11, 12) = 13.5.
        sup_->setPosition(front.width,
                          lift + std::max(0.55f * front.height, 0.9f * front.height - 0.6f * sup_->height()));
        top = sup_->y() + sup_->height();
    }
    if (front_) front_->setPosition(0, lift);
    setExtent({front.width + std::max(widthOf(sub_), widthOf(sup_)), top}, lift + front.height / 2);
}

}  // namespace qm::object
