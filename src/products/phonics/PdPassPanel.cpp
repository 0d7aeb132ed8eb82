/*
 * Puts a prize, light wheels, a firework and ribbons over a dimmed background with a success
 * sound, and finishes the parent scene when its button is pressed.
 */
#include "products/phonics/PdPassPanel.h"

#include "services/screen/ScreenKit.h"
#include "ui/effects/AZoom.h"
#include "ui/screen/Celebration.h"

namespace qm {

void PdPassPanel::willLoad() {
    addDependSheet("wxshare");
    setBackground(kDimmed);
}

void PdPassPanel::willEnter() {
    lightExplode();
    putFloatingPrize("wsp_share_type1.png").in(root);
    // The button starts at scale 0, so it stays invisible until springUp has run; AZoom follows it
    // in the sequence.
    putTextButton("继续学习", "bm", [this] { parentScene->finish(); })
        .at(kMiddleX, middleY() - 320)
        .scaled(0)
        .z(2)
        .named("continue")
        .running(sequence(springUp(), AZoom::create(1.1f, 0.9f)))
        .in(root);
    AudioManager::getInstance()->playEffect("ep_success.mp3");
}

void PdPassPanel::lightExplode() {
    // The lights start 0.1 seconds after the panel enters, whereas the ribbons below start at
    // once.
    root->scheduleOnce("explode_light", 0.1f, [this] {
        for (const float rotation : {20.f, 0.f}) {
            addLightWheel(root, {"ep_success_rotate2.png", 8, 1.2f, 30, rotation});
            addLightWheel(root, {"ep_success_rotate1.png", 8, 0.9f, -40});
        }
        putFirework().at(screenCenter()).in(root);
        putBurst("explode1.plist").scaled(1.3f).at(screenCenter()).in(root);
    });
    keepThrowingRibbons(root);
}

}  // namespace qm
