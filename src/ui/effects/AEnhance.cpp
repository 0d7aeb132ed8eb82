/*
 * Repeats a flare on a schedule that starts when the node enters the stage. The one glow sprite is
 * kept and reset for each flare, while the spark and the particles are made anew and remove
 * themselves when done.
 */
#include "ui/effects/AEnhance.h"

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"

namespace qm {
namespace {

constexpr float kInterval = 1.3f;
constexpr float kLeadIn = 0.8f;
constexpr float kStartScale = 0.5f;

ActionPtr swellAndFade(float swellTime, float finalScale) {
    return sequence(scaleTo(swellTime, 0.8f), parallel(fadeOut(0.5f), scaleTo(0.5f, finalScale)));
}

}  // namespace

AEnhance::AEnhance(float delay) : delay_(delay) {
    glow_ = put(Sprite::createWithFrameName("e_enhance_4.png")).scaled(kStartScale).hidden().in(this);
}

void AEnhance::onEnter() {
    ABase::onEnter();
    schedule("e_enhance", {.interval = kInterval, .delay = delay_ + kLeadIn}, [this] {
        pulseGlow();
        addSpark();
        addParticles();
    });
}

void AEnhance::pulseGlow() {
    if (!glow_) return;
    glow_->setVisible(true);
    // The last flare left the glow faded out at scale 1.2, so scale and opacity are set back
    // first. A flare lasts 0.3 + 0.5 = 0.8 s and so is over before the next, 1.3 s after it began.
    glow_->setScale(kStartScale);
    glow_->setOpacity(200);
    glow_->runAction(swellAndFade(0.3f, 1.2f));
}

void AEnhance::addSpark() {
    const auto frames = animate(frameRun("e_enhance_%d.png", 1, 3), 0.1f);
    // The move takes no time and just lifts the spark by 20. Removal waits for the longest part,
    // the swell and fade of 0.2 + 0.5 = 0.7 s.
    put(Sprite::create())
        .scaled(kStartScale)
        .running(sequence(parallel(moveBy(0, {0, 20}), frames, swellAndFade(0.2f, 1)), removeSelf()))
        .in(this);
}

void AEnhance::addParticles() {
    auto* particles = put(ParticleSystem::create("e_enhance_explode.plist")).scaled(0.2f).in(this);
    if (particles) particles->setAutoRemoveOnFinish(true);
}

}  // namespace qm
