#pragma once

#include "engine/scene/Node.h"

namespace qm {

class ParticleSystem;

// Flies the craft that it is added to: each tap gives thrust, and steady tapping lifts it off the screen, from
// where it slides back onto its pad.
class RocketFlight : public Node {
public:
    explicit RocketFlight(Node& craft);

private:
    enum class State { Controlled = 1, Leaving = 2, ComingBack = 3 };

    struct Flame {
        ParticleSystem* emitter;
        int particles;
    };

    ParticleSystem* addFlame(Vec2 position, float angle, int particles);
    void fly(float seconds);
    void applyThrust(float seconds);
    void burn(bool burning);
    void leave();

    Node& craft_;
    Vec2 pad_;
    std::vector<Flame> flames_;
    State state_ = State::Controlled;
    float thrust_ = 0;
    float speed_ = 0;  // upwards
};

}  // namespace qm
