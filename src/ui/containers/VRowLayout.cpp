/*
 * Places each child to the right of the row's present width and tracks how far the children reach
 * below and above a shared line.
 */
#include "ui/containers/VRowLayout.h"

#include <algorithm>

namespace qm {

RefPtr<VRowLayout> VRowLayout::create() {
    return makeRef<VRowLayout>();
}

VRowLayout::VRowLayout() {
    setAnchor(anchor::kCenter);
    const auto container = Node::create();
    container_ = container;
    Node::addChild(container);
}

void VRowLayout::addChild(RefPtr<Node> node, float align, float marginLeft) {
    if (!node) return;
    place(*node, align, marginLeft);
    container_->addChild(node);
}

void VRowLayout::resort() {
    below_ = above_ = 0;
    setSize({});
    for (const auto& node : container_->children()) place(*node, 0.5f, 0);
}

void VRowLayout::place(Node& node, float align, float marginLeft) {
    // A child 40 high has 20 below the line with align 0.5, and 10 with align 10.
    const float below = align <= 1 ? align * node.height() : node.height() / 2 - align;
    node.setAnchor(anchor::kBottomLeft);
    node.setPosition(width() + marginLeft, -below);

    below_ = std::max(below_, below);
    above_ = std::max(above_, node.height() - below);
    // Raising the container lifts the whole line, so earlier children keep their own positions.
    container_->setY(below_);
    setSize({width() + marginLeft + node.width(), below_ + above_});
}

}  // namespace qm
