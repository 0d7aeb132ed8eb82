/*
 * Shows a prize picture amid light, bursts and ribbons, with one button to share and one to close.
 * Sharing is passed on to shareCallback, and closedCallback reports that the panel has gone.
 */
#include "community/share/WeixinSharePanel.h"

#include "services/screen/ScreenKit.h"
#include "ui/effects/AZoom.h"
#include "ui/screen/Celebration.h"

namespace qm {

void WeixinSharePanel::willLoad() {
    addDependSheet("wxshare");
    setBackground(kDimmed);
}

void WeixinSharePanel::willEnter() {
    lightExplode();
    putFloatingPrize(format("wsp_share_type%d.png", intent["type"].asInt())).in(root);
    putButton("wsp_share", [this] { share(); })
        .at(kMiddleX, middleY() - 320)
        .scaled(0)
        .named("share")
        .z(2)
        .running(sequence(springUp(), AZoom::create(1.1f, 0.9f)))
        .in(root);
    putCloseButton(this, "wsp_close").at(1830, screenHeight() - 80).in(root);
    AudioManager::getInstance()->playEffect("ep_success.mp3");
}

void WeixinSharePanel::willExit() {
    // willExit also runs when another screen covers the panel, which isLeaving tells apart.
    if (isLeaving() && closedCallback) closedCallback();
}

void WeixinSharePanel::lightExplode() {
    root->scheduleOnce("explode_light", 0.1f, [this] {
        addLightWheel(root, {"ep_success_rotate2.png", 2, 1.2f, 30});
        addLightWheel(root, {"ep_success_rotate1.png", 2, 0.9f, -40});
        for (const char* file : {"explode.plist", "explode1.plist"})
            putBurst(file).at(screenCenter()).scaled(1.3f).in(root);
    });
    keepThrowingRibbons(root);
}

void WeixinSharePanel::share() {
    // Runs before finish, while the panel is still open.
    if (shareCallback) shareCallback();
    finish();
}

}  // namespace qm
