#pragma once

#include "question/elements/OObject.h"

namespace qm::object {

// A body with parts centred above and below it, and content to the right on the same baseline.
class OVerticalMark : public OObject {
public:
    // Only the body is required; without it the result is null.
    struct Parts {
        Element body = {};
        Element top = {};
        Element bottom = {};
        Element content = {};
    };

    static Element create(const Parts& parts, Parser* parser, StyleFlags flags);
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
    OVerticalMark(const Parts& parts, Parser* parser, StyleFlags flags);

    void compose() override;

private:
    OObject* body_;
    OObject* top_;
    OObject* bottom_;
    OObject* content_;
};

}  // namespace qm::object
