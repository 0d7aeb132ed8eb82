/*
 * Lays a numerator and a denominator out around a bar, with an optional whole number on the left.
 * The JSON factory goes through create(), and compose() first finds the room below the bar, which
 * places the parts vertically and also serves as the baseline.
 */
#include "question/elements/OFraction.h"

#include "question/Parser.h"
#include "question/elements/LineNode.h"

namespace qm::object {

namespace {

// On each side, in font sizes.
constexpr float kBarOverhang = 0.1f;
constexpr float kMargin = 0.1f;

}  // namespace

Element OFraction::create(Element integer, Element numerator, Element denominator, Parser* parser, StyleFlags flags) {
    // compose() reads both without a check, so a direct construction must not pass null for
    // either.
    if (!numerator || !denominator) return nullptr;
    return makeRef<OFraction>(integer, numerator, denominator, parser, flags);
}

Element OFraction::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    const Element integer = parser->parseMember(value, "integer", flags);
    const Element numerator = parser->parseMember(value, "numerator", flags);
    const Element denominator = parser->parseMember(value, "denominator", flags);
    return create(integer, numerator, denominator, parser, flags);
}

OFraction::OFraction(Element integer, Element numerator, Element denominator, Parser* parser, StyleFlags flags)
    : OObject(parser, flags, "fraction"),
      bar_(addRule()),
      numerator_(adopt(numerator)),
      denominator_(adopt(denominator)),
      integer_(adopt(integer)) {
    OFraction::compose();
}

void OFraction::compose() {
    const float below = std::max(denominator_->height(), heightOf(integer_) / 2);
    // A numerator taller than the denominator gets the difference once more as room above: 30 over
    // 20 gives 40, while 20 over 30 stays at 20.
    float above = std::max(numerator_->height(), 2 * numerator_->height() - denominator_->height());
    if (integer_) {
        integer_->setPosition(0, below - integer_->height() / 2);
        above = std::max({above, integer_->ascent(), integer_->height() / 2});
    }

    const float barLength = std::max(numerator_->width(), denominator_->width()) + 2 * kBarOverhang * fontSize();
    // At font size 20, parts 30 and 40 wide give a bar of 44 and a span of 48. After an integer 10
    // wide, the bar runs from 12 to 56 and the whole is 58 wide.
    const float span = barLength + 2 * kMargin * fontSize();
    const float middle = widthOf(integer_) + span / 2;
    bar_->setWidth(barLength);
    bar_->setPosition(middle - barLength / 2, below - bar_->height() / 2);
    numerator_->setPosition(middle - numerator_->width() / 2, below);
    denominator_->setPosition(middle - denominator_->width() / 2, below - denominator_->height());
    setExtent({widthOf(integer_) + span, below + above}, below);
}

}  // namespace qm::object
