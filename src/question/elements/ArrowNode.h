#pragma once

#include "question/elements/OObject.h"

namespace qm::object {

// An arrow that points right, half a font size high.
class ArrowNode : public OObject {
public:
    static Element create(Parser* parser, StyleFlags flags, float length);
    ArrowNode(Parser* parser, StyleFlags flags, float length);
};

}  // namespace qm::object
