/*
 * Holds the node while its callback runs, since the callback may remove it.
 */
#include "framework/NodeEvent.h"

#include "engine/scene/Node.h"

namespace qm {

void NodeEvent::triggetCallback() {
    const RefPtr<Node> held(node);
    if (callback) callback(this);
}

}  // namespace qm
