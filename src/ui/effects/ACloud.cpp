#include "ui/effects/ACloud.h"

namespace qm {
namespace {

// Far enough beyond the screen's edges for the widest cloud.
constexpr float kLeftEnd = -500;
constexpr float kRightEnd = 2420;

}  // namespace

RefPtr<ACloud> ACloud::create(const std::string& frame, float speed) {
    return makeInitialised<ACloud>(frame, speed);
}

bool ACloud::init(const std::string& frame, float speed) {
    setSpeed(speed);
    return setFrameName(frame);
}

void ACloud::onEnter() {
    Sprite::onEnter();
    scheduleUpdate();
}

void ACloud::update(float seconds) {
    if (speed_ > 0 && x() > kRightEnd) setX(kLeftEnd);
    if (speed_ < 0 && x() < kLeftEnd) setX(kRightEnd);
    setX(x() + speed_ * seconds);
}

}  // namespace qm
