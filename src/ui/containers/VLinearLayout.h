#pragma once

#include "engine/scene/Node.h"

namespace qm {

// Stacks its children from top to bottom and grows to fit them. Placed by its centre.
class VLinearLayout : public Node {
public:
    enum class Align { LEFT = 0, CENTER = 1, RIGHT = 2 };

    static RefPtr<VLinearLayout> create(Align align = Align::CENTER);

    explicit VLinearLayout(Align align = Align::CENTER);

    // Set it before adding children: those already there are not placed again.
    void setAlign(Align align) { align_ = align; }

    // A null node adds only the gap. The child's anchor and position are overwritten.
    void addChild(RefPtr<Node> node, float marginTop);
    void addChild(RefPtr<Node> node) override { addChild(std::move(node), 0.f); }

    // The parent of the children.
    Node* getContainer() const { return container_; }

private:
    Node* container_;
    Align align_;
};

}  // namespace qm
