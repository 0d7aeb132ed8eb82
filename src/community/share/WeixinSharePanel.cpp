#include "community/share/WeixinSharePanel.h"

#include "services/screen/ScreenKit.h"
#include "ui/effects/AZoom.h"
#include "ui/effects/RotateLight.h"

namespace qm {
namespace {

ActionPtr springUp() {
    return sequence(scaleTo(0.2f, 1.3f), ease(Ease::ElasticOut, scaleTo(0.8f, 1)));
}

void addRays(Node* parent, const char* frame, float scale, float secondsPerTurn, int direction) {
    auto* rays = put(RotateLight::create(frame, 2)).at(screenCenter()).scaled(scale).in(parent);
    if (!rays) return;
    rays->setOpacityAll(0);
    rays->fadeTo(1.2f, 255);
    rays->startRotate(secondsPerTurn, direction);
}

void throwRibbons(Node* parent) {
    for (const char* file : {"ribbon_explode.plist", "ribbon_explode1.plist"}) {
        putBurst(file).at(kMiddleX - 280, middleY() + 50).z(2).in(parent);
        if (auto* right = putBurst(file).at(kMiddleX + 280, middleY() + 50).z(2).in(parent)) {
            right->setAngle(60);
            right->setGravity({-80, -1000});
        }
    }
}

}  // namespace

void WeixinSharePanel::willLoad() {
    addDependSheet("wxshare");
    setBackground(kDimmed);
}

void WeixinSharePanel::willEnter() {
    lightExplode();
    putSprite(format("wsp_share_type%d.png", intent["type"].asInt()))
        .at(kMiddleX, middleY() + 50)
        .scaled(0)
        .z(2)
        .running(springUp())
        .running(forever(thereAndBack(moveBy(2, {0, 10}))))
        .in(root);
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
    if (isLeaving() && closedCallback) closedCallback();
}

void WeixinSharePanel::lightExplode() {
    root->scheduleOnce("explode_light", 0.1f, [this] {
        addRays(root, "ep_success_rotate2.png", 1.2f, 30, 1);
        addRays(root, "ep_success_rotate1.png", 0.9f, 40, -1);
        for (const char* file : {"explode.plist", "explode1.plist"})
            putBurst(file).at(screenCenter()).scaled(1.3f).in(root);
    });
    root->schedule("explode_ribbon", Timing{.interval = 4, .delay = 2}, [this] { throwRibbons(root); });
}

void WeixinSharePanel::share() {
    if (shareCallback) shareCallback();
    finish();
}

}  // namespace qm
