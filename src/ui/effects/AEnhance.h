#pragma once

#include "ui/effects/ABase.h"

namespace qm {

// A glow that keeps flaring up with a spark, to draw the eye to what lies under it.
class AEnhance : public ABase {
public:
    // The first flare comes 0.8 s after the delay.
    static RefPtr<AEnhance> create(float delay = 0) { return makeRef<AEnhance>(delay); }

    explicit AEnhance(float delay);

    void onEnter() override;

private:
    void pulseGlow();
    void addSpark();
    void addParticles();

    Node* glow_;
    float delay_;
};

}  // namespace qm
