/*
 * Configures a node through chained calls that act on it at once, in the order written, then hands
 * it to a parent. Each setter ends in `with`, the one place that looks for a null node. Until `in`
 * or `centeredIn` adds the node, the chain may hold the only reference to it.
 */
#pragma once

#include "engine/scene/Node.h"

namespace qm {

// Places a node in one expression:
//     auto* title = put(Sprite::create("title.png")).at(960, 800).named("title").in(root);
// A null node (a missing frame) passes through, and `in` then gives null.
template <class T>
class [[nodiscard]] Placement {
public:
    explicit Placement(RefPtr<T> node) : node_(std::move(node)) {}

    Placement& at(Vec2 position) {
        return with([&](Node& node) { node.setPosition(position); });
    }
    Placement& at(float x, float y) { return at(Vec2{x, y}); }
    Placement& anchored(Vec2 anchor) {
        return with([&](Node& node) { node.setAnchor(anchor); });
    }
    Placement& anchored(float x, float y) { return anchored(Vec2{x, y}); }
    Placement& sized(Size size) {
        return with([&](Node& node) { node.setSize(size); });
    }
    Placement& sized(float width, float height) { return sized(Size{width, height}); }
    Placement& scaled(float x, float y) {
        return with([&](Node& node) { node.setScale(x, y); });
    }
    Placement& scaled(float scale) { return scaled(scale, scale); }
    Placement& rotated(float degrees) {
        return with([&](Node& node) { node.setRotation(degrees); });
    }
    Placement& tinted(Color color) {
        return with([&](Node& node) { node.setColor(color); });
    }
    Placement& opacity(int opacity) {
        return with([&](Node& node) { node.setOpacity(opacity); });
    }
    Placement& visible(bool visible) {
        return with([&](Node& node) { node.setVisible(visible); });
    }
    Placement& hidden() { return visible(false); }
    Placement& named(std::string name) {
        return with([&](Node& node) { node.setName(std::move(name)); });
    }
    Placement& tagged(int tag) {
        return with([&](Node& node) { node.setTag(tag); });
    }
    Placement& z(int order) {
        return with([&](Node& node) { node.setZOrder(order); });
    }
    Placement& running(RefPtr<Action> action) {
        return with([&](Node& node) { node.runAction(std::move(action)); });
    }
    // Takes T& rather than Node&, so a change can call the concrete type's own members. It runs
    // before `with` returns, which lets the setters capture their arguments by reference.
    template <std::invocable<T&> F>
    Placement& with(F change) {
        if (node_) change(*node_);
        return *this;
    }

    // A null parent leaves the node unadded, so it dies with the chain unless something else holds
    // it.
    T* in(Node* parent) {
        if (!parent) return nullptr;
        parent->addChild(node_);
        return node_;
    }
    // Replaces an earlier `at`. The centre is read once, so a later resize of the parent does not
    // move the node; in a 1920 by 1080 parent it is placed at (960, 540).
    T* centeredIn(Node* parent) { return parent ? at(parent->center()).in(parent) : nullptr; }
    // The node, for a container with its own way of adding.
    RefPtr<T> node() { return node_; }

private:
    RefPtr<T> node_;
};

template <class T>
Placement<T> put(RefPtr<T> node) {
    return Placement<T>(std::move(node));
}

}  // namespace qm
