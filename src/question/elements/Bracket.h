#pragma once

#include "question/elements/OObject.h"

namespace qm::object {

// A left curly brace of a given height. One that would be absurdly tall stays empty.
class Bracket : public OObject {
public:
    static Element create(Parser* parser, StyleFlags flags, float height);
    Bracket(Parser* parser, StyleFlags flags, float height);

private:
    void stretchOneGlyph(float height);
    void drawStrokes(float height);
};

}  // namespace qm::object
