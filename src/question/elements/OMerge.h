#pragma once

#include "question/elements/OObject.h"

namespace qm::object {

// A horizontal run of elements on a common baseline. A section spreads the parts over its lines; the run still owns
// them, so that it can be broken again at another width.
class OMerge : public OObject {
public:
    // Null parts are left out.
    static Element create(std::vector<Element> parts, Parser* parser, StyleFlags flags);
    static Element fromJson(const Json& value, Parser* parser, StyleFlags flags);
    OMerge(std::vector<Element> parts, Parser* parser, StyleFlags flags);

    const std::vector<Element>& parts() const { return parts_; }

    // Also takes back the parts that were lent to lines.
    void compose() override;
    void collectPieces(std::vector<Element>& pieces) override;
    // Lets go of the parts as nodes, leaving their actions intact.
    void detachParts();
    std::string toString() const override;

private:
    std::vector<Element> parts_;
};

}  // namespace qm::object
