/*
 * Stacks children downwards in columns, using a running column offset, width and used height.
 * setDemension has to come first, because arrange measures against the fixed height.
 */
#include "ui/containers/VWaterfallView.h"

#include <algorithm>

namespace qm {

void VWaterfallView::setDemension(float width, float height) {
    fixed_ = {width, height};
    setSize(fixed_);
}

void VWaterfallView::addChild(RefPtr<Node> node) {
    if (node && fixed_.width == 0) arrange(*node);
    Node::addChild(node);
}

void VWaterfallView::arrange(Node& node) {
    // In a column 100 high with 70 used, a child 40 high starts the next column.
    if (fixed_.height - usedHeight_ < node.height()) {
        columnX_ += columnWidth_;
        columnWidth_ = usedHeight_ = 0;
    }
    node.setAnchor(anchor::kTopLeft);
    node.setPosition(columnX_, fixed_.height - usedHeight_);
    usedHeight_ += node.height();
    columnWidth_ = std::max(columnWidth_, node.width());
    setSize({columnX_ + columnWidth_, height()});
}

}  // namespace qm
