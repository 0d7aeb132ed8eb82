#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Singleton.h"
#include "framework/NodeEvent.h"
#include "framework/Pump.h"

namespace qm {

class NodeEventListener;

/// Makes any node a touch target. A binding works while its node is on stage, and again whenever it returns there.
class NodeEventDispatcher : public Singleton<NodeEventDispatcher> {
public:
    NodeEventDispatcher();
    ~NodeEventDispatcher();

    static void destoryInstance() { destroyInstance(); }

    /// Both flags hold for all of the node's bindings once any binding has asked for them.
    void bind(NodeEvent::EventType type, NodeEventCallback callback, Node* node, bool swallow = false,
              bool acceptOutside = false);

private:
    NodeEventListener& listenerOf(Node* node);
    void unbind(Node* node);

    std::unordered_map<Node*, std::unique_ptr<NodeEventListener>> listeners_;
    /// Kept for a frame, since a handler may remove its own node.
    std::vector<std::unique_ptr<NodeEventListener>> dropped_;
    Pump pump_;
};

}  // namespace qm
