/*
 * Offers two fixed options as a true-or-false answer, and matches values through the judging code
 * instead of comparing tags.
 */
#include "question/inputs/OTof.h"

#include "question/Judging.h"
#include "question/Parser.h"

namespace qm::object {

RefPtr<OInput> OTof::fromJson(const Json& /*element*/, Parser* parser, StyleFlags flags) {
    const auto option = [&](const char* tag, const char* text) {
        return ODisplayOption::create(parser->parseText(text, flags), "", tag, parser, flags);
    };
    // valueOf tells the options apart by the tag "A"; with another tag there, both would count as
    // "F".
    return makeRef<OTof>(Options{option("A", "对"), option("B", "错")}, parser, flags);
}

// In either case, as it is judged.
Json OTof::display(const Json& value) const {
    for (const auto& option : options()) {
        if (isNamedBy(*option, value)) return option->optionTag();
    }
    return value;
}

bool OTof::isNamedBy(const ODisplayOption& option, const Json& value) const {
    // The value plays the solution and the option plays the answer.
    return compareAnswer({{"type", "bool"}, {"value", value}}, valueOf(option));
}

}  // namespace qm::object
