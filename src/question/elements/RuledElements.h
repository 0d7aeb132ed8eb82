/*
 * Places a line over, through or under content by passing a different level to one shared factory.
 * The derived structs only supply `fromJson`; the object made is a plain `RuledElement`, so a cast
 * to one of them would not find it.
 */
#pragma once

#include "question/elements/OObject.h"

namespace qm::object {

// Content with a line across its whole width, at a share of its height.
class RuledElement : public OObject {
public:
    RuledElement(Element content, float level, Parser* parser, StyleFlags flags);

    void compose() override;

protected:
    static Element ruledAt(float level, const Json& value, Parser* parser, StyleFlags flags);

private:
    OObject* content_;
    LineNode* line_;
    // A share of the content's height from its bottom: 0 is the foot, 0.5 the middle and 1 the
    // top.
    float level_;
};

struct OAverage : RuledElement {
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags) {
        return ruledAt(1, value, parser, flags);
    }
};

struct OStrike : RuledElement {
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags) {
        return ruledAt(0.5f, value, parser, flags);
    }
};

struct OUnderline : RuledElement {
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags) {
        return ruledAt(0, value, parser, flags);
    }
};

}  // namespace qm::object
