#pragma once

#include "question/elements/OObject.h"

namespace qm::object {

// Ends the line, and takes no room on either side of the break.
class ONewline : public OObject {
public:
    static Element create(Parser* parser, StyleFlags flags) { return makeRef<ONewline>(parser, flags); }
    ONewline(Parser* parser, StyleFlags flags) : OObject(parser, flags, "newline") { hasNewline_ = true; }

    Pieces breakObject(float /*width*/, bool /*force*/) override { return {}; }
};

}  // namespace qm::object
