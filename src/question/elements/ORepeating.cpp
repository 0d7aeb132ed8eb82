/*
 * Turns a repeating decimal into a run of an optional leading part and the dotted digits, which
 * the inherited compose() puts on one baseline.
 */
#include "question/elements/ORepeating.h"

#include "question/Parser.h"
#include "question/elements/OString.h"
#include "question/text/TextTools.h"

namespace qm::object {

namespace {

// Counts characters, not bytes, and puts the dot before its digit: 123 becomes dot, 12, dot, 3. A
// single digit gets one dot instead of two.
std::string withDots(std::string_view digits) {
    const int count = utf8_strlen(digits);
    if (count == 0) return {};
    const std::string dot(kDotAbove);
    const std::string last = dot + utf8_substr(digits, count - 1, 1);
    return count == 1 ? last : dot + utf8_substr(digits, 0, count - 1) + last;
}

}  // namespace

Element ORepeating::fromJson(const Json& value, Parser* parser, StyleFlags flags) {
    if (!value["repeater"].isString()) return nullptr;
    std::vector<Element> parts{
        parser->parseMember(value, "pre", flags),
        OString::create(withDots(parser->allowText(value["repeater"].view())), parser, flags | kSymbolFont)};
    return makeRef<ORepeating>(std::move(parts), parser, flags);
}

}  // namespace qm::object
