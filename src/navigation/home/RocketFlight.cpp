/*
 * Flies the craft by a small simulation that fly() advances on each frame: taps add thrust,
 * gravity works against it, and the flames burn while thrust is left. The state says what moves
 * the craft: fly() while it is Controlled or Leaving, the actions from leave() while it is
 * ComingBack.
 */
#include "navigation/home/RocketFlight.h"

#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr float kGravity = 300;
constexpr float kThrustPerTap = 180;
constexpr float kMostThrust = 2000;
constexpr float kFaintThrust = 20;

}  // namespace

RocketFlight::RocketFlight(Node& craft) : craft_(craft), pad_(craft.position()) {
    setZOrder(-1);
    if (auto* main = addFlame({176, 32}, 250, 700)) {
        main->setPositionVariance({25, 12.5});
        main->setLife(1);
    }
    addFlame({330, 16}, 290, 400);
    addFlame({33, 68}, 220, 400);

    onTap(&craft, [this] {
        if (state_ == State::Controlled) thrust_ += kThrustPerTap;
    });
    schedule("rocket", 0, [this](float seconds) { fly(seconds); });
}

ParticleSystem* RocketFlight::addFlame(Vec2 position, float angle, int particles) {
    auto* emitter = put(ParticleSystem::create("flame.plist")).at(position).in(this);
    if (!emitter) return nullptr;
    emitter->setAngle(angle);
    emitter->setTotalParticles(0);
    flames_.push_back({emitter, particles});
    return emitter;
}

void RocketFlight::fly(float seconds) {
    if (state_ == State::ComingBack) return;
    if (state_ == State::Controlled) applyThrust(seconds);
    burn(thrust_ > 0);

    const float rise = seconds * speed_;
    // The craft drifts 1 to the right for every 10 it rises.
    craft_.setPosition(craft_.position() + Vec2{rise / 10, rise});
    if (state_ != State::Controlled) return;
    // The pad is the floor: gravity keeps pulling on a resting craft, so position and speed are
    // reset here.
    if (craft_.y() < pad_.y) {
        craft_.setPosition(pad_);
        speed_ = 0;
    } else if (craft_.y() > pad_.y + screenHeight()) {
        leave();
    }
}

void RocketFlight::applyThrust(float seconds) {
    // Thrust fades in proportion to itself: at 180, a frame of 1/60 s takes away 6. Below 20 it
    // drops to 0 at once instead of fading forever. One tap stays under the gravity of 300; two in
    // quick succession give nearly 360 and lift the craft.
    thrust_ -= thrust_ < kFaintThrust ? kFaintThrust : 2 * seconds * thrust_;
    thrust_ = std::clamp(thrust_, 0.f, kMostThrust);
    speed_ += (thrust_ - kGravity) * seconds;
}

void RocketFlight::burn(bool burning) {
    for (const auto& flame : flames_) flame.emitter->setTotalParticles(burning ? flame.particles : 0);
}

// For three seconds the craft flies on at its last speed, without gravity or bounds, and ignores
// taps. It is then set down 800 left of the pad and slides in. Thrust and speed are cleared, so it
// is at rest when control returns.
void RocketFlight::leave() {
    state_ = State::Leaving;
    const auto cutEngines = [this] {
        state_ = State::ComingBack;
        burn(false);
        thrust_ = speed_ = 0;
    };
    craft_.runAction(sequence(after(3, cutEngines), place(pad_ + Vec2{-800, 0}), moveTo(3, pad_),
                              call([this] { state_ = State::Controlled; })));
}

}  // namespace qm
