#pragma once

#include "engine/actions/Action.h"

namespace qm {

// Moves a ProgressTimer from its present percentage to another. Any other target is left alone.
class AProgTo : public Action {
public:
    static RefPtr<AProgTo> create(float duration, float percent) { return makeRef<AProgTo>(duration, percent); }

    AProgTo(float duration, float percent) : Action(duration), to_(percent) {}

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0;
    float to_;
};

}  // namespace qm
