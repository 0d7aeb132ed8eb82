#pragma once

#include "question/elements/OObject.h"

namespace qm::object {

// Stacked lines behind a left brace: a system of equations, or the cases of a function.
class OEquation : public OObject {
public:
    // From the whole element, whose "direction" can leave the brace out.
    static Element fromJson(const Json& element, Parser* parser, StyleFlags flags);
    OEquation(const std::vector<Element>& lines, bool braced, Parser* parser, StyleFlags flags);

    void compose() override;

private:
    std::vector<OObject*> lines_;
    bool braced_;
    OObject* brace_ = nullptr;
};

}  // namespace qm::object
