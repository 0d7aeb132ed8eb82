/*
 * Plays a fixed timeline that starts on construction: a tail and a text box fly in, sparks burst,
 * and a second tail follows the box out. The timers and the box's actions run independently, so
 * their times must be changed together.
 */
#include "exercise/common/CometPanel.h"

#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

Vec2 onPath(float x) {
    return {x, middleY() + 403};
}

}  // namespace

CometPanel::CometPanel(const std::string& text) {
    addTail(-1000, kMiddleX - 250, 0.4f);
    addBox(text);
    // At 0.2 s the box has just finished its first move and begins to spring back to the middle.
    scheduleOnce("comet_explode", 0.2f, [this] { explode(); });
    // The box starts to leave at 3.2 s, after 0.2 + 0.5 + 2.5, and is gone at 3.5 s, so this tail
    // overlaps its exit.
    scheduleOnce("comet_tail", 3.4f, [this] { addTail(kMiddleX - 450, kScreenWidth + 700, 0.5f); });
    // Has to come after the second tail, which emits until 3.9 s.
    scheduleOnce("remove_comet", 4.3f, [this] { removeFromParent(); });
}

void CometPanel::addTail(float fromX, float toX, float seconds) {
    // The emitter crosses in 0.3 s whatever `seconds` is; that sets only how long it emits.
    putBurst("comet_tail.plist")
        .with([seconds](ParticleSystem& tail) { tail.setDuration(seconds); })
        .at(onPath(fromX))
        .z(1)
        .running(moveTo(0.3f, onPath(toX)))
        .in(this);
}

void CometPanel::addBox(const std::string& text) {
    // Starts beyond the left edge, so the box is unseen until it moves.
    auto* box = putGroup({400, 200}).anchored(anchor::kCenter).at(onPath(-700)).z(2).in(this);
    putSprite("cp_bg.png").at(190, 100).in(box);
    putBoldLabel(UTF8Utils::ellipsis(text, 23), 44, {62, 104, 55}).at(190, 90).in(box);
    box->runAction(sequence(moveTo(0.2f, onPath(kMiddleX + 100)),
                            ease(Ease::ElasticOut, moveTo(0.5f, onPath(kMiddleX))), delay(2.5f),
                            ease(Ease::BackIn, moveTo(0.3f, onPath(kScreenWidth + 1000)))));
}

void CometPanel::explode() {
    putBurst("marktime_magic_explode.plist", {.particles = 800, .life = 0.4f})
        .with([](ParticleSystem& sparks) {
            sparks.setStartSize(100);
            sparks.setStartSizeVariance(50);
        })
        .at(onPath(kMiddleX))
        .z(1)
        .in(this);
}

}  // namespace qm
