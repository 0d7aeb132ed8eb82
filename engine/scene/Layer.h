#pragma once

#include "engine/scene/Node.h"

namespace qm {

// A window-sized node, placed by its corner and scaled about its centre.
class Layer : public Node {
public:
    static RefPtr<Layer> create() { return makeRef<Layer>(); }
    Layer();
};

}  // namespace qm
