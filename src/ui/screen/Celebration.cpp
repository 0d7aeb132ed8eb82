/*
 * Assembles the moving parts of a celebration: the prize, the turning light and the ribbons. Each
 * moves by its own actions or timer and needs no further call once it is in its parent.
 */
#include "ui/screen/Celebration.h"

#include "ui/effects/RotateLight.h"
#include "ui/screen/Motions.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"

namespace qm {

ActionPtr springUp() {
    return sequence(scaleTo(0.2f, 1.3f), ease(Ease::ElasticOut, scaleTo(0.8f, 1)));
}

// Growing and floating run side by side, as one changes the scale and the other the position.
Placement<Sprite> putFloatingPrize(const std::string& frame) {
    return putSprite(frame)
        .at(kMiddleX, middleY() + 50)
        .scaled(0)
        .z(2)
        .running(springUp())
        .running(forever(thereAndBack(moveBy(2, {0, 10}))));
}

void addLightWheel(Node* parent, const LightWheel& wheel) {
    auto* rays = put(RotateLight::create(wheel.frame, wheel.rays))
                     .at(screenCenter())
                     .scaled(wheel.scale)
                     .rotated(wheel.rotation)
                     .in(parent);
    if (!rays) return;
    rays->setOpacityAll(0);
    rays->fadeTo(1.2f, 255);
    // The sign gives the direction and the size gives the speed: -8 turns once in 8 s with
    // direction -1.
    rays->startRotate(std::abs(wheel.secondsPerTurn), wheel.secondsPerTurn > 0 ? 1 : -1);
}

void keepThrowingRibbons(Node* parent) {
    parent->schedule("explode_ribbon", Timing{.interval = 4, .delay = 2}, [parent] {
        for (const char* file : {"ribbon_explode.plist", "ribbon_explode1.plist"}) {
            putBurst(file).at(kMiddleX - 280, middleY() + 50).z(2).in(parent);
            if (auto* right = putBurst(file).at(kMiddleX + 280, middleY() + 50).z(2).in(parent)) {
                // The left burst keeps the values of its file; the right one gets its own angle
                // and a pull to the left.
                right->setAngle(60);
                right->setGravity({-80, -1000});
            }
        }
    });
}

}  // namespace qm
