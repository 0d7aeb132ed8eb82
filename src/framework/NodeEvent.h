#pragma once

#include <functional>

namespace qm {

class Node;
class NodeEvent;
struct Touch;

using NodeEventCallback = std::function<void(NodeEvent* event)>;

/// One binding of a callback to a node, and what that callback receives.
class NodeEvent {
public:
    enum EventType {
        EVENT_TYPE_TOUCH = 32,  // The bit that every touch kind carries.
        EVENT_TYPE_CLICK = 33,
        EVENT_TYPE_DOUBLE_CLICK = 34,
        EVENT_TYPE_TOUCH_BEGAN = 35,
        EVENT_TYPE_TOUCH_MOVED = 36,
        EVENT_TYPE_TOUCH_ENDED = 37,
        EVENT_TYPE_TOUCH_CANCELLED = 38,
    };

    EventType type;
    NodeEventCallback callback;
    Node* node;
    /// A callback sets it to keep the touch from other listeners.
    bool stopPropagation = false;
    /// Null for a click that was held back to wait for a double click.
    Touch* touch = nullptr;

    void triggetCallback();
};

}  // namespace qm
