#pragma once

#include "engine/core/Ref.h"

namespace qm {

class Node;

// A change to a node over time. Composites hold their parts rather than copy them, so one action object
// runs in one place at a time; `startWithTarget` must reset it, since a repeat starts it again.
class Action : public Ref {
public:
    explicit Action(float duration = 0) : duration_(duration > 0 ? duration : 0) {}

    float duration() const { return duration_; }

    // Overrides call the base, then read the target's starting state.
    virtual void startWithTarget(Node* target);
    // `t` runs from 0 to exactly 1; an easing may overshoot on the way.
    virtual void update(float t) = 0;
    // The action that undoes this one; null when there is none.
    virtual RefPtr<Action> reverse() const { return nullptr; }

    // Moves a top-level action on; true when it is over.
    virtual bool step(float seconds);

protected:
    Node* target() const { return target_; }
    void setDuration(float duration) { duration_ = duration; }

private:
    Node* target_ = nullptr;
    float duration_;
    float elapsed_ = 0;
};

using ActionPtr = RefPtr<Action>;

}  // namespace qm
