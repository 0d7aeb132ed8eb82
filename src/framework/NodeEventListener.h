#pragma once

#include <deque>

#include "engine/input/Touch.h"
#include "framework/NodeEvent.h"

namespace qm {

/// All the bindings of one node while it is on stage, and the rules that turn its touches into clicks.
class NodeEventListener {
public:
    explicit NodeEventListener(Node* node) : node_(node) {}

    void bind(NodeEvent::EventType type, NodeEventCallback callback, bool swallow, bool acceptOutside);
    void unbindAll();

private:
    void initTouch();
    bool touchBegan(Touch& touch);
    void touchMoved(Touch& touch);
    void touchEnded(Touch& touch);
    void touchCancelled(Touch& touch);
    void tapped(Touch& touch);
    bool accepts(const Touch& touch) const;
    void raise(NodeEvent::EventType type, Touch* touch);

    Node* node_;
    std::deque<NodeEvent> events_;  // A callback may bind further events without moving its own.
    TouchListener* touchListener_ = nullptr;
    bool doubleClickEnabled_ = false;
    bool acceptOutside_ = false;
    bool began_ = false;
    bool clickPossible_ = false;
    bool awaitingSecondTap_ = false;
};

}  // namespace qm
