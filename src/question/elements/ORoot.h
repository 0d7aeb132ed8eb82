#pragma once

#include "engine/text/Label.h"
#include "question/elements/OObject.h"

namespace qm::object {

// A radical sign over its radicand, with an optional index.
class ORoot : public OObject {
public:
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
    ORoot(Element radicand, Element index, Parser* parser, StyleFlags flags);

    void compose() override;

private:
    Label* sign_;
    LineNode* bar_;
    OObject* radicand_;
    OObject* index_;
};

}  // namespace qm::object
