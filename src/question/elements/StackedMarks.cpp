/*
 * Builds the stacked notations by filling the parts of an `OVerticalMark` from JSON. Three helpers
 * cover most of them: a sign between conditions, a sign above or below a value, and a large sign
 * with limits and an operand. The sign factories share one signature, so the first two helpers can
 * take any of them, and they need the width first, so the neighbouring parts are parsed before the
 * sign is made. The result is a plain `OVerticalMark`, null when there is no body.
 */
#include "question/elements/StackedMarks.h"

#include "engine/scene/Put.h"
#include "question/Parser.h"
#include "question/elements/ArrowNode.h"
#include "question/elements/Bracket.h"
#include "question/elements/Glyphs.h"
#include "question/elements/LineNode.h"
#include "question/elements/OString.h"

namespace qm::object {

namespace {

using SignFactory = Element (*)(float width, Parser* parser, StyleFlags flags);

// An empty band, half a font size high, to draw a sign in.
Element band(float width, Parser* parser, StyleFlags flags) {
    Element element = OObject::create(parser, flags);
    const float height = 0.5f * parser->getFontSize(flags);
    // The baseline runs through the middle, so a sign used as the body is centred on the baseline
    // of the mark.
    element->setExtent({width, height}, height / 2);
    return element;
}

Element arrowSign(float width, Parser* parser, StyleFlags flags) {
    Element sign = band(width, parser, flags);
    sign->addChild(ArrowNode::create(parser, flags, width));
    return sign;
}

Element equalsSign(float width, Parser* parser, StyleFlags flags) {
    Element sign = band(width, parser, flags);
    // At a font size of 20 the band is 10 high and the lines lie at 2.5 and 7.5.
    for (const float level : {0.25f, 0.75f}) {
        put(LineNode::create(width, parser->getLineWidth(flags), parser->color()))
            .at(0, level * sign->height())
            .in(sign);
    }
    return sign;
}

Element reversibleSign(float width, Parser* parser, StyleFlags flags) {
    Element sign = band(width, parser, flags);
    const auto arrow = [&] { return ArrowNode::create(parser, flags, width); };
    // Turned by half a circle, the lower arrow points the opposite way to the upper one. Anchoring
    // at the centre lets it turn in place.
    put(arrow()).anchored(anchor::kCenter).at(width / 2, 0.25f * sign->height()).rotated(180).in(sign);
    put(arrow()).anchored(anchor::kCenter).at(width / 2, 0.75f * sign->height()).in(sign);
    return sign;
}

Element arcSign(float width, Parser* parser, StyleFlags flags) {
    Element sign = band(width, parser, flags);
    // The arc is fitted into the lower half of the band, close to the value beneath it.
    fitInk(*put(parser->createLabel("⏜", flags | kSymbolFont)).in(sign), {0, 0, width, sign->height() / 2});
    return sign;
}

// The sign is as long as the longer condition.
Element withConditions(SignFactory sign, const Json& value, Parser* parser, StyleFlags flags) {
    if (!value.isObject()) return nullptr;
    const Element top = parser->parseMember(value, "top", flags);
    const Element bottom = parser->parseMember(value, "bottom", flags);
    // The font size is the least width, so a sign without conditions can still be seen. At a font
    // size of 20, conditions of 30 and 50 give 50, and none at all gives 20.
    const float width = std::max({widthOf(top), widthOf(bottom), parser->getFontSize(flags)});
    return OVerticalMark::create({sign(width, parser, flags), top, bottom}, parser, flags);
}

// The sign is as long as the value, and goes where `side` says.
Element withSign(Element OVerticalMark::Parts::*side, SignFactory sign, const Json& value, Parser* parser,
                 StyleFlags flags) {
    OVerticalMark::Parts parts{parser->parseObject(value, flags)};
    // `side` is a pointer to the `Parts` member that receives the sign, so one helper serves signs
    // above and below. A missing body is left to `create`, which returns null for it.
    parts.*side = sign(widthOf(parts.body), parser, flags);
    return OVerticalMark::create(parts, parser, flags);
}

Element withLimits(std::string_view sign, std::string_view operand, const Json& value, Parser* parser,
                   StyleFlags flags) {
    if (!value.isObject()) return nullptr;
    // Only the sign gets the large scale. The limits are parsed with raised flags and the operand
    // with the flags passed in, and `operand` is the name of its JSON member.
    return OVerticalMark::create({.body = OString::create(sign, parser, flags | kLargeScale),
                                  .top = parser->parseMember(value, "upper", raised(flags)),
                                  .bottom = parser->parseMember(value, "lower", raised(flags)),
                                  .content = parser->parseMember(value, operand, flags)},
                                 parser, flags);
}

}  // namespace

Element OSum::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    return withLimits("∑", "variable", value, parser, flags);
}

Element OLimit::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    return withLimits("lim", "function", value, parser, flags);
}

Element OArc::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    return withSign(&Parts::top, arcSign, value, parser, flags);
}

Element OVector::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    return withSign(&Parts::top, arrowSign, value, parser, flags);
}

Element OParallelequal::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    return withSign(&Parts::bottom, equalsSign, value, parser, flags);
}

Element OArrow::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    return withConditions(arrowSign, value, parser, flags);
}

Element OEqualMark::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    return withConditions(equalsSign, value, parser, flags);
}

Element OChemequation::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    return withConditions(reversibleSign, value, parser, flags);
}

// The lower member is the body, not the bottom part, so the mark takes its baseline from the
// symbol and the valence is stacked on top.
Element OValence::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    return create(
        {.body = parser->parseMember(value, "bottom", flags), .top = parser->parseMember(value, "top", raised(flags))},
        parser, flags);
}

// `Parts` has a single place below the body, so the brace and the note are first joined into one
// element. That element is as wide as the wider of body and note, and the brace spans all of it.
Element OUnderBrace::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    const Element body = parser->parseMember(value, "top", flags);
    const Element note = parser->parseMember(value, "bottom", raised(flags));
    const float width = std::max(widthOf(body), widthOf(note));
    const float braceHeight = 0.5f * parser->getFontSize(flags);

    const Element bottom = OObject::create(parser, flags);
    bottom->setSize({width, braceHeight + heightOf(note)});
    put(note).at((width - widthOf(note)) / 2, 0).in(bottom);
    // A left brace laid on its side, and stretched where it would be too long to be drawn.
    const float length = std::clamp(width, braceHeight, 40 * braceHeight);
    // The bracket's length runs along its y axis until it is turned, so the second scale factor
    // stretches it sideways. At a font size of 20 the drawn length stays between 10 and 400: a
    // width of 600 draws 400 and scales it by 1.5, and a width of 5 draws 10 and scales it by 0.5.
    put(Bracket::create(parser, flags, length))
        .anchored(anchor::kCenter)
        .at(width / 2, heightOf(note) + braceHeight / 2)
        .rotated(-90)
        .scaled(1, width / length)
        .in(bottom);
    return create({.body = body, .bottom = bottom}, parser, flags);
}

}  // namespace qm::object
