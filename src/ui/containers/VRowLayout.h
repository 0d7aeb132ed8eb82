#pragma once

#include <string_view>

#include "engine/scene/Node.h"

namespace qm {

// Lines its children up from left to right on a common line and grows to fit them. Placed by its centre.
class VRowLayout : public Node {
public:
    static RefPtr<VRowLayout> create();

    VRowLayout();

    // An `align` up to 1 is the fraction of the child's height that lies below the line (0.5 centres it); a larger one
    // puts the child's centre that many units above the line. The child's anchor and position are overwritten.
    void addChild(RefPtr<Node> node, float align, float marginLeft = 0);
    void addChild(RefPtr<Node> node) override { addChild(std::move(node), 0.5f); }
    // Lays the children out again, centred on the line and without margins.
    void resort();

    // The parent of the children.
    Node* getContainer() const { return container_; }
    Node* getChildByName(std::string_view name) const { return container_->child(name); }

private:
    void place(Node& node, float align, float marginLeft);

    Node* container_ = nullptr;
    float below_ = 0;
    float above_ = 0;
};

}  // namespace qm
