#pragma once

#include "question/elements/OObject.h"

namespace qm::object {

// A term with a superscript, a subscript or both on its right.
class OScript : public OObject {
public:
    // Any part may be null, but not the front and the subscript together.
    static Element create(Element front, Element sup, Element sub, Parser* parser, StyleFlags flags);
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
    OScript(Element front, Element sup, Element sub, Parser* parser, StyleFlags flags);

    void compose() override;

protected:
    static Element withFrontIn(StyleFlags frontFlags, const Json& value, Parser* parser, StyleFlags flags);

private:
    OObject* front_;
    OObject* sup_;
    OObject* sub_;
};

// The sign of permutations and combinations: a script whose front is a large letter.
class OPc : public OScript {
public:
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags) {
        return withFrontIn(flags | kLargeScale, value, parser, flags);
    }
};

}  // namespace qm::object
