/*
 * Holds the final size from the moment it is made, but takes the first one from the target in
 * startWithTarget(), so update() relies on that having run.
 */
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace qm {

// Changes a node's size.
class SizeTo : public Action {
public:
    static RefPtr<SizeTo> create(float duration, Size size) { return makeRef<SizeTo>(duration, size); }

    SizeTo(float duration, Size size) : Action(duration), to_(size) {}

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Size from_;
    Size to_;
};

}  // namespace qm
