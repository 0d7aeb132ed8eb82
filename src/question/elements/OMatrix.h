#pragma once

#include "question/elements/OGridWrapper.h"

namespace qm::object {

// A grid between two vertical bars, as a determinant is written.
class OMatrix : public OGridWrapper {
public:
    using OGridWrapper::OGridWrapper;
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
};

}  // namespace qm::object
