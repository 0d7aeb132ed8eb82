/*
 * Base of the announcements: a veil, a light and one shared way of ending.
 */
#include "community/effects/MessageEffect.h"

#include <utility>

#include "exercise/common/ResultParts.h"
#include "services/screen/ScreenKit.h"

namespace qm {

MessageEffect::MessageEffect() {
    putVeil({0, 0, 0, 204}).in(this);
}

void MessageEffect::hide() {
    // Leaving the parent may drop the last reference, yet the callback is still to be read from
    // this object.
    const RefPtr<Node> keepAlive = this;
    removeFromParent();
    if (const auto callback = std::exchange(effectEndCallback, nullptr)) callback();
}

void MessageEffect::shrinkAway(Node* content) {
    if (std::exchange(leaving_, true)) return;
    content->stopAllActions();
    // The qualified call bypasses the override of `hide`, which would only come back here and be
    // ignored.
    content->runAction(sequence(scaleTo(0.2f, 0), after(0.1f, [this] { MessageEffect::hide(); })));
}

void MessageEffect::addLight(Node* content, bool success) {
    constexpr int kFullWheel = 8;
    addRays(content, {kMiddleX, middleY() + 40}, success, kFullWheel);
}

}  // namespace qm
