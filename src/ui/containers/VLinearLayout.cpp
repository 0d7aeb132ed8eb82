#include "ui/containers/VLinearLayout.h"

#include <algorithm>

#include "engine/scene/Put.h"

namespace qm {

RefPtr<VLinearLayout> VLinearLayout::create(Align align) {
    return makeRef<VLinearLayout>(align);
}

VLinearLayout::VLinearLayout(Align align) : align_(align) {
    setAnchor(anchor::kCenter);
    const auto container = Node::create();
    container_ = container;
    Node::addChild(container);
}

void VLinearLayout::addChild(RefPtr<Node> node, float marginTop) {
    const Size added = node ? node->size() : Size{};
    const float across = static_cast<float>(align_) / 2;  // 0, a half or all of the width
    setSize({std::max(width(), added.width), height() + marginTop + added.height});
    // The children hang from the top edge, so that the earlier ones need not move.
    container_->setPosition(width() * across, height());
    put(node).anchored(across, 0.5f).at(0, added.height / 2 - height()).in(container_);
}

}  // namespace qm
