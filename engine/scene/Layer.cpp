/*
 * Builds a node that spans the window and pivots on its centre.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Stage.h"

namespace qm {

Layer::Layer() {
    Node::setSize(windowSize());
    setAnchor(anchor::kCenter);
    placeByCorner();
}

}  // namespace qm
