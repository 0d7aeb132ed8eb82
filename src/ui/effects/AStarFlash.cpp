/*
 * Checks for the set's first frame and settles the pauses once in init(), then builds the endless
 * twinkle each time the node enters the stage. The sprite stays hidden until then.
 */
#include "ui/effects/AStarFlash.h"

#include "base/Text.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/render/Animate.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Put.h"

namespace qm {
namespace {

constexpr int kMaxFrames = 9;
constexpr float kFrameTime = 0.2f;

}  // namespace

RefPtr<AStarFlash> AStarFlash::create(int frameSet, float outerPause, float middlePause) {
    return makeInitialised<AStarFlash>(frameSet, outerPause, middlePause);
}

RefPtr<AStarFlash> AStarFlash::createWithParam(const Params& params) {
    return put(create(params.frameSet, params.outerPause, params.middlePause)).at(params.position).node();
}

bool AStarFlash::init(int frameSet, float outerPause, float middlePause) {
    const auto sprite = Sprite::createWithFrameName(format("ep_star_flash_%d_1.png", frameSet));
    if (!sprite) return false;
    frameSet_ = frameSet;
    // Drawn once for each star, so stars made together with negative pauses do not twinkle in
    // step, yet each keeps its own rhythm.
    outerPause_ = outerPause < 0 ? Random::real(1, 10) : outerPause;
    middlePause_ = middlePause < 0 ? Random::real(0.5f, 3) : middlePause;
    setSize(sprite->size());
    sprite_ = put(sprite).named("sp").hidden().centeredIn(this);
    return true;
}

void AStarFlash::onEnter() {
    ABase::onEnter();
    // The doubled percent sign survives format() as a single one, so set 2 gives
    // "ep_star_flash_2_%d.png", in which frameRun() fills in the frame number.
    const auto frames = frameRun(format("ep_star_flash_%d_%%d.png", frameSet_), 1, kMaxFrames);
    const auto twinkle = animate(frames, kFrameTime, true);
    sprite_->setVisible(true);
    // Entering the stage again would otherwise add a second loop to the one already there.
    sprite_->stopAllActions();
    // Half of the outer pause stands at each end, so the halves of two rounds join into a whole
    // one: with 4 s, the first twinkle comes after 2 s and later ones 4 s after the last ended.
    sprite_->runAction(forever(
        sequence(delay(outerPause_ / 2), twinkle, delay(middlePause_), twinkle->reverse(), delay(outerPause_ / 2))));
}

}  // namespace qm
