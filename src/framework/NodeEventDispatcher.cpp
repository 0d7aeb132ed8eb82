/*
 * Gives each bound node on stage one NodeEventListener. bind chains onto the node's enter and exit
 * callbacks, so that entering binds again and leaving moves the listener into dropped_, which the
 * pump empties later.
 */
#include "framework/NodeEventDispatcher.h"

#include "engine/scene/Node.h"
#include "framework/NodeEventListener.h"

namespace qm {
namespace {

void append(std::function<void()>& callback, std::function<void()> next) {
    callback = [first = std::move(callback), next = std::move(next)] {
        if (first) first();
        next();
    };
}

}  // namespace

NodeEventDispatcher::NodeEventDispatcher()
    : pump_("node_event_dispatcher_schedule", {}, [this] { dropped_.clear(); }) {}

NodeEventDispatcher::~NodeEventDispatcher() {
    for (const auto& [node, listener] : listeners_) listener->unbindAll();
}

void NodeEventDispatcher::bind(NodeEvent::EventType type, NodeEventCallback callback, Node* node, bool swallow,
                               bool acceptOutside) {
    if (!node) return;
    const auto binder = [=] { getInstance()->listenerOf(node).bind(type, callback, swallow, acceptOutside); };
    if (node->isOnStage()) binder();
    append(node->enterCallback, binder);
    append(node->exitCallback, [node] {
        // A node may leave the stage after the dispatcher has gone; this must not create a new
        // one.
        if (auto* dispatcher = existingInstance()) dispatcher->unbind(node);
    });
}

NodeEventListener& NodeEventDispatcher::listenerOf(Node* node) {
    auto& listener = listeners_[node];
    if (!listener) listener = std::make_unique<NodeEventListener>(node);
    return *listener;
}

void NodeEventDispatcher::unbind(Node* node) {
    auto entry = listeners_.extract(node);
    // Each binding adds its own exit callback, so with two bindings the second call finds the
    // entry already gone.
    if (!entry) return;
    entry.mapped()->unbindAll();
    dropped_.push_back(std::move(entry.mapped()));
}

}  // namespace qm
