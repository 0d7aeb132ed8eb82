/*
 * Drives a sprite along the road with a small state machine that think advances on each frame. The
 * scene only moves the target tile; think then starts one jump at a time until the current tile
 * has caught up with it. A landing plays the cheer, after which the role goes idle and takes up
 * its standing animation.
 */
#include "products/phonics/games/JumpingRole.h"

#include "base/Text.h"
#include "engine/actions/Actions.h"
#include "platform/AudioManager.h"
#include "products/phonics/steps/PdScriptScene.h"
#include "ui/effects/MoveAlongBy.h"

namespace qm {
namespace {

RefPtr<SpriteFrame> downloadedFrame(const std::string& filename) {
    const auto sprite = putDownloaded(filename).node();
    return sprite ? sprite->getSpriteFrame() : nullptr;
}

// Up to the first that is missing.
SpriteFrames downloadedFrames(const char* pattern, const std::string& prefix, int most) {
    SpriteFrames frames;
    for (int number = 1; number <= most; ++number) {
        auto frame = downloadedFrame(format(pattern, prefix, number));
        if (!frame) break;
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Gives null when no pictures were found, so whatever receives the result has to cope with that.
ActionPtr play(const SpriteFrames& frames, float secondsPerFrame, bool restore = false) {
    return frames.empty() ? nullptr : animate(frames, secondsPerFrame, restore);
}

}  // namespace

JumpingRole::JumpingRole(const Json& stage, BrickRoad road)
    : road_(std::move(road)),
      picture_(downloadedFrame(stage["role"].asString())),
      standing_(downloadedFrames("%s_stay_%d.png", stage["role_name"].asString(), 19)),
      jumping_(downloadedFrames("%s_jump_%d.png", stage["role_name"].asString(), 19)),
      cheering_(downloadedFrames("%s_good_%d.png", stage["role_name"].asString(), 40)),
      currentBrick_(road_.start()),
      targetBrick_(road_.start()) {
    setSpriteFrame(picture_);
    setScale(0.75f);
    // An empty road has no tile to stand on, and placeOn would throw.
    if (road_.tiles().empty()) return;
    setPosition(placeOn(currentBrick_) + Vec2{0, 800});
    runAction(sequence(delay(0.3f), moveBy(0.3f, {0, -800})));
}

Vec2 JumpingRole::placeOn(int tile) const {
    return road_.tiles().at(tile).position + Vec2{0, 226};
}

void JumpingRole::think() {
    // A jump in progress is never interrupted. A cheer is: its status is Standing, so the next
    // jump starts on the following frame while tiles remain, and the cheer plays out only at the
    // target.
    if (status_ == Status::Jumping) return;
    if (currentBrick_ < targetBrick_) {
        jump();
    } else if (status_ == Status::Idle) {
        stand();
    }
}

void JumpingRole::stand() {
    // Leaving Idle here keeps think from starting the loop again on each frame.
    status_ = Status::Standing;
    runAction(forever(thereAndBack(play(standing_, 0.12f))));
}

void JumpingRole::jump() {
    // This also drops the call at the end of a running cheer, which would otherwise set the status
    // to Idle in mid-air and let think start another jump.
    stopAllActions();
    status_ = Status::Jumping;
    // The way is measured from where the role is now and not from its last tile, so a jump that
    // cuts short the opening fall still ends in the right place.
    const Vec2 way = placeOn(++currentBrick_) - position();
    const JumpArc arc = JumpArc::over(way.y);
    runAction(MoveXBy::create(JumpArc::kSeconds, way.x));
    // The two vertical parts together last as long as the sideways move, 0.6 seconds. With the
    // pause, land runs after 0.8 seconds.
    runAction(sequence(ease(Ease::Out, MoveYBy::create(arc.riseSeconds, arc.rise)),
                       ease(Ease::In, MoveYBy::create(arc.fallSeconds, -arc.fall)), delay(0.2f),
                       call([this] { land(); })));
    setSpriteFrame(picture_);
    runAction(play(jumping_, 0.06f, true));
    AudioManager::getInstance()->playEffect("pd_jump.mp3");
}

void JumpingRole::land() {
    status_ = Status::Standing;
    const auto cheer = play(cheering_, 0.1f);
    // Once finished, the role never turns idle again, so the standing animation cannot replace the
    // cheer.
    runAction(isFinished_ ? forever(cheer) : sequence(cheer, call([this] { status_ = Status::Idle; })));
}

}  // namespace qm
