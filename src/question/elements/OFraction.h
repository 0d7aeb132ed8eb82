#pragma once

#include "question/elements/OObject.h"

namespace qm::object {

// A fraction or a mixed number. Its bar lies on the baseline.
class OFraction : public OObject {
public:
    // The integer part may be null; without one of the others the result is.
    static Element create(Element integer, Element numerator, Element denominator, Parser* parser, StyleFlags flags);
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
    OFraction(Element integer, Element numerator, Element denominator, Parser* parser, StyleFlags flags);

    void compose() override;

private:
    LineNode* bar_;
    OObject* numerator_;
    OObject* denominator_;
    OObject* integer_;
};

}  // namespace qm::object
