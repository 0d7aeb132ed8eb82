/*
 * Builds the two halves of a box's opening: an action for the caller to run on its own sprite, and
 * a burst placed under a given parent.
 */
#include "exercise/review/TreasureBox.h"

#include "ui/screen/Motions.h"
#include "ui/screen/Pictures.h"

namespace qm {

ActionPtr shakeBoxOpen(const std::string& framePattern, float restAngle, float wait) {
    constexpr float kSwing = 20;
    // The swings take 0.18 seconds and end exactly on the resting angle; with a wait of 0.5 the
    // frames start after 0.68.
    return sequence(rotateTo(0.03f, restAngle + kSwing), rotateTo(0.06f, restAngle - kSwing),
                    rotateTo(0.06f, restAngle + kSwing), rotateTo(0.03f, restAngle), delay(wait),
                    animate(frameRun(framePattern, 1, 6), 0.1f));
}

void addBoxBurst(Node* parent, Vec2 at, float sparkScale, int z) {
    putBurst("explode.plist", {.particles = 300, .speed = 300, .life = 0.6f}).scaled(sparkScale).at(at).z(z).in(parent);
    putSprite("boss6.png").scaled(2.5f).at(at).z(z).running(sequence(rotateTo(0.6f, 90), removeSelf())).in(parent);
    putFrameFlash("boss%d.png", 1, 5, 0.12f).scaled(3.5f).at(at).z(z).running(fadeOut(0.6f)).in(parent);
}

}  // namespace qm
