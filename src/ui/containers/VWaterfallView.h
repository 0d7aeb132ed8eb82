#pragma once

#include "engine/scene/Node.h"

namespace qm {

// Fills columns of a fixed height from the top, starting a new one to the right whenever a child does not fit.
class VWaterfallView : public Node {
public:
    static RefPtr<VWaterfallView> create() { return makeRef<VWaterfallView>(); }

    // Children are arranged only when the width is 0; the view then grows with its columns.
    void setDemension(float width, float height);

    using Node::addChild;
    void addChild(RefPtr<Node> node) override;

private:
    void arrange(Node& node);

    Size fixed_;
    float columnX_ = 0;
    float columnWidth_ = 0;
    float usedHeight_ = 0;
};

}  // namespace qm
