#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace qm {

// Base of the effect nodes, which are placed by their centre and animate themselves once on stage.
class ABase : public Node {
public:
    using FinishedCallback = std::function<void(Ref* effect, int event)>;

    ABase() { setAnchor(anchor::kCenter); }

    // Replaces the one before.
    void addAnimationFinishedCallback(FinishedCallback callback) { finished_ = std::move(callback); }
    // Tells that callback. The stock effects leave it to their owner to say when.
    void animFinishedEvent();

private:
    FinishedCallback finished_;
};

}  // namespace qm
