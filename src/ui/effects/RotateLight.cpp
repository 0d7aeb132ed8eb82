/*
 * Sets copies of one ray around the centre of a square node. Turning acts on the node as a whole,
 * while opacity is set on each child in turn.
 */
#include "ui/effects/RotateLight.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Put.h"

namespace qm {

RefPtr<RotateLight> RotateLight::create(const std::string& frame, int count) {
    return makeInitialised<RotateLight>(frame, count);
}

bool RotateLight::init(const std::string& frame, int count) {
    SpriteFrame* ray = SpriteFrameCache::getInstance()->getFrame(frame);
    if (!ray) return false;
    setAnchor(anchor::kCenter);
    // Each ray reaches from the centre outwards, so its width is the wheel's radius: a ray 300
    // wide makes a node of 600 x 600.
    setSize(Size{2, 2} * ray->getSize().width);
    for (int i = 0; i < count; ++i) {
        // Spreads the rays evenly, 45 degrees apart for a count of 8. The float 360 keeps the
        // division from being cut to whole degrees.
        put(Sprite::createWithFrame(ray)).anchored(anchor::kLeft).rotated(360.f * i / count).centeredIn(this);
    }
    return true;
}

void RotateLight::startRotate(float secondsPerTurn, int direction) {
    runAction(forever(rotateBy(secondsPerTurn, direction > 0 ? 360 : -360)));
}

void RotateLight::setOpacityAll(int opacity) {
    for (const auto& ray : children()) ray->setOpacity(opacity);
}

void RotateLight::fadeTo(float duration, int opacity) {
    // The qualifier is needed because this method's own name hides the action of the same name.
    for (const auto& ray : children()) ray->runAction(qm::fadeTo(duration, opacity));
}

}  // namespace qm
