#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace qm {

/// Deep searches of a node tree: depth first, a node before its children, the root itself left out.
class NodeExtend {
public:
    /// Null when nothing matches or the name is empty.
    static Node* findByName(const Node* root, const std::string& name);
    static Node* findByTag(const Node* root, int tag);

    /// Null as well when the first match is not a T.
    template <class T>
    static T* findByName(const Node* root, const std::string& name) {
        return dynamic_cast<T*>(findByName(root, name));
    }
};

}  // namespace qm
