#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace qm {

/// A node that keeps other objects alive, tying them to the life of a screen's tree.
class VRefNode : public Node {
public:
    static RefPtr<VRefNode> create() { return makeRef<VRefNode>(); }

    void addRef(RefPtr<Ref> object) { objects_.push_back(std::move(object)); }
    void clearRef() { objects_.clear(); }

private:
    std::vector<RefPtr<Ref>> objects_;
};

}  // namespace qm
