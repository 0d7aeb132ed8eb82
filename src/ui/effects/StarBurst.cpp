/*
 * Builds the star and its burst for the derived effects. addStar() must succeed before burst() is
 * called, as it makes the star and sets the node's size, from which the particles and explosion
 * take their scale.
 */
#include "ui/effects/StarBurst.h"

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"

namespace qm {

bool StarBurst::addStar(const std::string& frame) {
    const auto star = Sprite::createWithFrameName(frame);
    if (!star) return false;
    // Set before the star is added, since centeredIn() places it by this size.
    setSize(star->size());
    star_ = put(star).named("star").centeredIn(this);
    return true;
}

void StarBurst::burst(const Style& style, const std::string& particleFile) {
    // The star starts from nothing, grows past its full size to the peak and bounces back to 1.
    star_->setScale(0);
    star_->runAction(
        sequence(scaleTo(style.growTime, style.peakScale), ease(Ease::BounceOut, scaleTo(style.settleTime, 1))));
    if (!particleFile.empty()) addParticles(style, particleFile);
    addExplosion(style);
}

void StarBurst::addParticles(const Style& style, const std::string& file) {
    // Scaled in proportion to the star: one 100 wide shows the particles at half size.
    auto* particles = put(ParticleSystem::create(file)).scaled(width() / 200).centeredIn(this);
    if (!particles) return;
    particles->setTotalParticles(style.particleCount);
    particles->setSpeed(style.particleSpeed);
    particles->setLife(style.particleLife);
    particles->setAutoRemoveOnFinish(true);
}

void StarBurst::addExplosion(const Style& style) {
    const auto frames = animate(frameRun("ep_explode_%d.png", 1, 5), style.explosionFrameTime);
    // A star 150 wide with an explosionWidth of 75 gets an explosion at scale 2. The sprite is
    // removed only when both the frames and the fade are over.
    put(Sprite::create())
        .scaled(width() / style.explosionWidth)
        .running(sequence(parallel(frames, fadeOut(style.explosionFadeTime)), removeSelf()))
        .centeredIn(this);
}

}  // namespace qm
