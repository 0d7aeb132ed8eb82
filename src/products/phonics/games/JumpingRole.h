#pragma once

#include "engine/render/Animate.h"
#include "engine/render/Sprite.h"
#include "products/phonics/games/BrickRoad.h"

namespace qm {

// The character of the jumping game. It hops from tile to tile until it reaches its target, cheers, and waits.
class JumpingRole : public Sprite {
public:
    // The stage names its downloaded pictures: "role", and the prefix "role_name" of its animations.
    JumpingRole(const Json& stage, BrickRoad road);

    void goTo(int tile) { targetBrick_ = tile; }
    // From its next landing on it never stops cheering.
    void celebrate() { isFinished_ = true; }

    // Every frame.
    void think();

private:
    enum class Status { Idle = 0, Standing = 1, Jumping = 2 };

    Vec2 placeOn(int tile) const;
    void stand();
    void jump();
    void land();

    BrickRoad road_;
    RefPtr<SpriteFrame> picture_;
    SpriteFrames standing_;
    SpriteFrames jumping_;
    SpriteFrames cheering_;
    Status status_ = Status::Idle;
    // The tile that it stands on or is jumping to.
    int currentBrick_;
    int targetBrick_;
    bool isFinished_ = false;
};

}  // namespace qm
