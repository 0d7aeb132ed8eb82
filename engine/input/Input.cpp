/*
 * Turns finger and key events into listener calls. A touch that begins is offered to the
 * TouchListeners from the top of the stage down; those whose onBegan returns true become its
 * claims, kept in `contacts_` by finger id, and only they among the TouchListeners get its later
 * phases. Once the fingers of a call have been through that, those neither swallowed nor stopped
 * go together to the MultiTouchListeners. Handlers may change listeners and contacts meanwhile, so
 * the loops run over copies.
 */
#include "engine/input/Input.h"

#include "engine/scene/Stage.h"

namespace qm {
namespace {

// Lists nodes in front-to-back order: with children at z -1, 0 and 2 it visits 2, 0, the node
// itself, then -1. This relies on the children being sorted by zOrder.
void collectFromTop(Node& node, std::vector<Node*>& listening) {
    const auto& children = node.children();
    auto child = children.rbegin();
    for (; child != children.rend() && (*child)->zOrder() >= 0; ++child) collectFromTop(**child, listening);
    if (!node.touchListeners().empty()) listening.push_back(&node);
    for (; child != children.rend(); ++child) collectFromTop(**child, listening);
}

// Began must not come here, since it would get onCancelled; the callers handle that phase
// themselves.
template <class Listener>
auto handlerFor(TouchPhase phase, const Listener& listener) {
    return phase == TouchPhase::Moved   ? listener.onMoved
           : phase == TouchPhase::Ended ? listener.onEnded
                                        : listener.onCancelled;
}

}  // namespace

bool Input::Receiver::isListening() const {
    return listener->enabled && node->isOnStage() && !node->isTouchPaused();
}

std::vector<Input::Receiver> Input::receiversFromTop() {
    std::vector<Node*> nodes;
    collectFromTop(*Stage::getInstance()->root(), nodes);
    // A higher globalZ goes first; the sort is stable, so equal ones keep their front-to-back
    // order from the tree.
    std::ranges::stable_sort(nodes, std::greater{}, &Node::globalZ);

    std::vector<Receiver> receivers;
    for (Node* node : nodes) {
        for (const auto& listener : node->touchListeners()) receivers.push_back({node, listener});
    }
    return receivers;
}

void Input::touch(TouchPhase phase, Vec2 location, int id) {
    const Finger finger{id, location};
    touch(phase, {&finger, 1});
}

void Input::touch(TouchPhase phase, std::span<const Finger> fingers) {
    std::vector<Touch> unswallowed;
    for (const auto& finger : fingers) {
        // A finger goes down once, and does the rest only while it is down.
        if (contacts_.contains(finger.id) == (phase == TouchPhase::Began)) continue;
        const Contact contact = phase == TouchPhase::Began ? begin(finger) : follow(phase, finger);
        if (!contact.swallowed && !contact.touch.stopped) unswallowed.push_back(contact.touch);
    }
    if (!unswallowed.empty()) tellMultiTouchListeners(phase, unswallowed);
}

Input::Contact Input::begin(const Finger& finger) {
    Contact contact{{finger.id, finger.location, finger.location, finger.location}};
    for (const auto& receiver : receiversFromTop()) {
        const auto* listener = dynamic_cast<TouchListener*>(receiver.listener.get());
        if (!listener || !listener->onBegan || !receiver.isListening()) continue;
        // The handler is copied so that it can replace or clear the listener's onBegan while it
        // runs.
        if (const auto onBegan = listener->onBegan; onBegan(contact.touch)) {
            contact.claims.push_back(receiver);
            // Set only on a claim, and kept for the life of the touch, so its later phases skip
            // the multi-touch listeners too.
            contact.swallowed = listener->swallows;
        }
        if (contact.swallowed || contact.touch.stopped) break;
    }
    // Stored even without claims, since follow and the multi-touch listeners need the later phases
    // of this finger.
    return contacts_[finger.id] = contact;
}

Input::Contact Input::follow(TouchPhase phase, const Finger& finger) {
    Touch& stored = contacts_[finger.id].touch;
    // A finger that starts at x 10 and moves to 14, then 20, has previous 14 on the second move:
    // delta is 6, travel 10.
    stored.previous = std::exchange(stored.location, finger.location);
    stored.stopped = false;

    Contact contact = contacts_[finger.id];
    // Erased before the handlers run, so one that calls cancelTouches does not cancel this finger
    // again. The loop uses the copy, whose claims keep their nodes and listeners alive.
    if (phase != TouchPhase::Moved) contacts_.erase(finger.id);
    for (const auto& claim : contact.claims) {
        const auto handler = handlerFor(phase, static_cast<TouchListener&>(*claim.listener));
        if (handler && claim.isListening()) handler(contact.touch);
        if (contact.touch.stopped) break;
    }
    return contact;
}

void Input::tellMultiTouchListeners(TouchPhase phase, std::span<const Touch> touches) {
    for (const auto& receiver : receiversFromTop()) {
        const auto* listener = dynamic_cast<MultiTouchListener*>(receiver.listener.get());
        if (!listener || !receiver.isListening()) continue;
        if (const auto handler = phase == TouchPhase::Began ? listener->onBegan : handlerFor(phase, *listener))
            handler(touches);
    }
}

void Input::cancelTouches() {
    std::vector<Finger> fingers;
    // Copied first, because cancelling erases from `contacts_`.
    for (const auto& [id, contact] : contacts_) fingers.push_back({id, contact.touch.location});
    touch(TouchPhase::Cancelled, fingers);
}

std::vector<Node*> Input::claimants(int id) const {
    std::vector<Node*> nodes;
    if (const auto contact = contacts_.find(id); contact != contacts_.end()) {
        for (const auto& claim : contact->second.claims) nodes.push_back(claim.node);
    }
    return nodes;
}

void Input::setKeyListener(const void* owner, std::function<void(Key)> listener) {
    removeKeyListener(owner);
    keyListeners_.emplace_back(owner, std::move(listener));
}

void Input::removeKeyListener(const void* owner) {
    std::erase_if(keyListeners_, [owner](const auto& entry) { return entry.first == owner; });
}

void Input::pressKey(Key key) {
    // Runs over a copy, as a listener may add or remove entries. One whose owner was removed
    // meanwhile is skipped; one added now waits for the next key.
    for (const auto& [owner, listener] : std::vector(keyListeners_)) {
        const bool stillThere =
            std::ranges::any_of(keyListeners_, [&](const auto& entry) { return entry.first == owner; });
        if (stillThere) listener(key);
    }
}

}  // namespace qm
