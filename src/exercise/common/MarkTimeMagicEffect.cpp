/*
 * Plays a fixed timeline as soon as the node enters the scene. `play` adds the dimmed layer, two
 * bolts, a flash and an hourglass, whose actions all start together and use leading delays to take
 * their turns. The particles and the sound are scheduled on the node itself, and its last action
 * removes it with everything in it.
 */
#include "exercise/common/MarkTimeMagicEffect.h"

#include "services/screen/ScreenKit.h"

namespace qm {

void MarkTimeMagicEffect::onEnter() {
    Node::onEnter();
    play();
}

void MarkTimeMagicEffect::play() {
    put(VPopupLayer::create(kDimmed)).named("bg").in(this);
    addBolt("bolt_left", 0, 1);
    addBolt("bolt_right", kScreenWidth, -1);
    addFlash();
    addHourglass();
    scheduleOnce("explode", 0.15f, [this] { explode(); });
    scheduleOnce("music", 0.3f, [] { AudioManager::getInstance()->playEffect("marktime_effect.mp3"); });
    // Must outlast the longest sequence below, the hourglass with 0.15 + 0.35 + 0.8 + 0.5 = 1.8 s.
    // Lengthen this delay too if one of them grows beyond it.
    runAction(sequence(delay(2.15f), removeSelf()));
}

void MarkTimeMagicEffect::addBolt(const char* name, float x, float direction) {
    const auto strike =
        parallel(animate(frameRun("marktime_magic%d.png", 1, 3), 0.15f), scaleTo(0.1f, 2 * direction, 2));
    put(Sprite::create())
        .anchored(anchor::kLeft)
        .at(x, middleY())
        .scaled(0.5f * direction, 2)
        .named(name)
        .running(sequence(strike, delay(0.15f), parallel(scaleTo(0.3f, 2 * direction, 0), fadeOut(0.3f))))
        .in(this);
}

void MarkTimeMagicEffect::addFlash() {
    putSprite("marktime_magic_ball_scale.png")
        .at(screenCenter())
        .scaled(0)
        .named("bolt_ball")
        .running(sequence(delay(0.2f), scaleTo(0.4f, 3), parallel(scaleTo(0.8f, 6), fadeOut(0.4f))))
        .in(this);
    putSprite("marktime_magic_mid.png")
        .at(screenCenter())
        .scaled(4.5f)
        .opacity(0)
        .named("bolt_mid")
        .running(
            sequence(delay(0.4f), parallel(scaleTo(0.2f, 5), fadeIn(0.2f)), parallel(fadeOut(0.7f), scaleTo(0.7f, 6))))
        .in(this);
}

void MarkTimeMagicEffect::addHourglass() {
    // Six full turns, 6 * 360 = 2160 degrees, while it grows and fades.
    const auto spinAway = parallel(rotateBy(0.5f, 2160), scaleTo(0.5f, 3), fadeOut(0.5f));
    putSprite("marktime_magic_hourglass.png")
        .at(screenCenter())
        .scaled(0.5f)
        .hidden()
        .named("hour_glass")
        .z(1)
        .running(sequence(delay(0.15f), show(), scaleTo(0.35f, 1), scaleTo(0.8f, 1.2f), spinAway))
        .in(this);
}

// Called at 0.15 s, the moment the hourglass becomes visible.
void MarkTimeMagicEffect::explode() {
    putBurst("marktime_magic_explode.plist").at(screenCenter()).in(this);
    putBurst("explode1.plist", {.particles = 1000, .speed = 600, .life = 2})
        .at(screenCenter())
        .with([](ParticleSystem& stars) {
            stars.setSpeedVariance(400);
            stars.setDuration(0.2f);
            stars.setEndColor(kWhite.withAlpha(0));
            stars.setStartSize(80);
        })
        .in(this);
}

}  // namespace qm
