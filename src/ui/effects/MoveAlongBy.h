/*
 * Notes the node's coordinate on the chosen axis at the start and from then on writes that one
 * alone. MoveXBy and MoveYBy can therefore run on one node together.
 */
#pragma once

#include "engine/scene/Node.h"

namespace qm {

// Moves a node along one axis and leaves the other to whatever else moves it.
template <float Vec2::*Axis>
class MoveAlongBy : public Action {
public:
    static RefPtr<MoveAlongBy> create(float duration, float distance) {
        return makeRef<MoveAlongBy>(duration, distance);
    }

    MoveAlongBy(float duration, float distance) : Action(duration), distance_(distance) {}

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        start_ = target->position().*Axis;
    }

    void update(float t) override {
        Vec2 position = target()->position();
        // Counted from the start, not added to the last position, so rounding errors do not pile
        // up: from 100 by 50, halfway gives 125.
        position.*Axis = start_ + distance_ * t;
        target()->setPosition(position);
    }

    // Only the distance is negated; the way back begins wherever the node is when it starts.
    ActionPtr reverse() const override { return create(duration(), -distance_); }

private:
    float start_ = 0;
    float distance_;
};

using MoveXBy = MoveAlongBy<&Vec2::x>;
using MoveYBy = MoveAlongBy<&Vec2::y>;

}  // namespace qm
