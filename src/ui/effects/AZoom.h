#pragma once

#include "engine/actions/Action.h"

namespace qm {

// Takes no time itself, but leaves its target pulsing for ever: scaled by the two factors and back again.
class AZoom : public Action {
public:
    static RefPtr<AZoom> create(float x, float y) { return makeRef<AZoom>(x, y); }

    AZoom(float x, float y) : x_(x), y_(y) {}

    // The seconds that each way takes.
    void setPeriod(float seconds) { period_ = seconds; }

    void startWithTarget(Node* target) override;
    void update(float /*t*/) override {}

private:
    float x_;
    float y_;
    float period_ = 1.4f;
};

}  // namespace qm
