#pragma once

#include <string_view>

#include "engine/scene/Node.h"

namespace qm {

/// Deep searches of a tree that may be null: depth first, a node before its children, the root itself left out.
class NodeExtend {
public:
    /// Null when nothing matches or the name is empty.
    static Node* findByName(const Node* root, std::string_view name) {
        return root && !name.empty() ? root->find(name) : nullptr;
    }

    static Node* findByTag(const Node* root, int tag) {
        return root ? root->findIf([tag](const Node& node) { return node.tag() == tag; }) : nullptr;
    }
};

}  // namespace qm
