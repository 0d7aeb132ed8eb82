#pragma once

#include "question/elements/OObject.h"

namespace qm::object {

// An element between two plain nodes, all three centred vertically. Any of them may be null.
class OGridWrapper : public OObject {
public:
    OGridWrapper(RefPtr<Node> left, Element middle, RefPtr<Node> right, Parser* parser, StyleFlags flags);

    void compose() override;

private:
    Node* left_;
    OObject* middle_;
    Node* right_;
};

}  // namespace qm::object
