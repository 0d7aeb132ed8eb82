#pragma once

#include "question/elements/OObject.h"

namespace qm::object {

// A line that stands for an answer written on paper. It takes no input.
class OTextBlank : public OObject {
public:
    static Element fromJson(const Json& /*value*/, Parser* parser, StyleFlags flags) {
        return makeRef<OTextBlank>(parser, flags);
    }

    OTextBlank(Parser* parser, StyleFlags flags) : OObject(parser, flags, "blank") {
        setExtent({4 * fontSize(), fontSize()}, fontSize() / 2);
        addRule(width() - 10);
    }
};

}  // namespace qm::object
