/*
 * Composes shared movements and effects from the engine's actions and particle files. The void
 * functions start their action on the node at once; those returning an ActionPtr leave that to the
 * caller. The put functions return a placement still to be given a position and a parent.
 */
#include "ui/screen/Motions.h"

#include "base/Text.h"
#include "ui/screen/Pictures.h"

namespace qm {

ActionPtr after(float seconds, std::function<void()> function) {
    return sequence(delay(seconds), call(std::move(function)));
}

// Ends at scale 1 whatever scale the node had before, as bounceIn() does.
void popIn(Node* node) {
    if (!node) return;
    node->setScale(0);
    node->runAction(sequence(scaleTo(0.3f, 1.05f), ease(Ease::ElasticOut, scaleTo(0.9f, 1))));
}

void slideInFrom(Node* node, float startX) {
    // Read before the node is moved, as the slide must end here. From 1000 to 200 it rushes half
    // the way, to 600, in 0.11 s and settles over 0.5 s.
    const Vec2 place = node->position();
    node->setX(startX);
    node->runAction(sequence(ease(Ease::Out, moveTo(0.11f, {(startX + place.x) / 2, place.y})),
                             ease(Ease::BackOut, moveTo(0.5f, place))));
}

void bounceIn(Node* node) {
    if (!node) return;
    node->setScale(0);
    node->runAction(ease(Ease::BounceOut, scaleTo(0.6f, 1)));
}

ActionPtr swell(float growSeconds, float settleSeconds) {
    return sequence(scaleTo(growSeconds, 1.3f), ease(Ease::BounceOut, scaleTo(settleSeconds, 1)));
}

Placement<ParticleSystem> putBurst(const std::string& file, const Burst& burst) {
    return put(ParticleSystem::create(file)).with([&](ParticleSystem& system) {
        system.setAutoRemoveOnFinish(true);
        if (burst.particles) system.setTotalParticles(*burst.particles);
        if (burst.speed) system.setSpeed(*burst.speed);
        if (burst.life) system.setLife(*burst.life);
    });
}

// Two relative moves run at once, one for each axis, so that only the vertical one is eased.
ActionPtr arcBy(float seconds, Vec2 distance) {
    return parallel(moveBy(seconds, {distance.x, 0}),
                    ease(distance.y > 0 ? Ease::SineOut : Ease::SineIn, moveBy(seconds, {0, distance.y})));
}

ActionPtr hopAway() {
    // Each hop is an arc up and one down, so the node returns to its height. The three carry it
    // 80, 40 and 20 to the left, 140 in all.
    const auto hop = [](float seconds, Vec2 up) { return sequence(arcBy(seconds, up), arcBy(seconds, {up.x, -up.y})); };
    return sequence(hop(0.2f, {-40, 80}), hop(0.1f, {-20, 40}), hop(0.05f, {-10, 10}));
}

Placement<ParticleSystem> putTail() {
    return putBurst("thum_tail.plist").scaled(0.5f).with([](ParticleSystem& tail) { tail.setGravity({300, -440}); });
}

Placement<ParticleSystem> putFirework(int particles) {
    return putBurst("explode.plist", {.particles = particles, .speed = 230})
        .scaled(1.3f)
        .with([](ParticleSystem& system) {
            system.setLifeVariance(2.2f);
            system.setEndSizeVariance(100);
            system.setEndColor(kWhite.withAlpha(0));
        });
}

Placement<Sprite> putFrameFlash(const char* pattern, int first, int last, float secondsPerFrame) {
    return putSprite(format(pattern, first))
        .running(sequence(animate(frameRun(pattern, first, last), secondsPerFrame), removeSelf()));
}

// Five frames at 0.1 s last as long as the fade; slower ones play on unseen after 0.5 s.
Placement<Sprite> putExplosion(float secondsPerFrame) {
    return putFrameFlash("ep_explode_%d.png", 1, 5, secondsPerFrame).running(fadeOut(0.5f));
}

}  // namespace qm
