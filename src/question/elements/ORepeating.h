#pragma once

#include "question/elements/OMerge.h"

namespace qm::object {

// A repeating decimal, with a dot over the first and the last digit that repeat. It never breaks across lines.
class ORepeating : public OMerge {
public:
    using OMerge::OMerge;
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);

    void collectPieces(std::vector<Element>& pieces) override { pieces.emplace_back(this); }
};

}  // namespace qm::object
