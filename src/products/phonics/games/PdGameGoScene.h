#pragma once

#include "products/phonics/games/BrickRoad.h"
#include "products/phonics/games/PdGameScene.h"

namespace qm {

class JumpingRole;
class VButton;

// The "game_go" step: each right word becomes a brick in the next gap of a road, along which a character jumps to
// the flag.
class PdGameGoScene : public PdGameScene {
protected:
    void willEnter() override;
    void willExit() override;
    void renderSection(const std::vector<Option>& options) override;

private:
    void addMap();
    void addGround();
    void addClouds();
    void addTiles();
    void addRole();
    void placeBrick(VButton* brick);

    BrickRoad road_;
    Node* map_ = nullptr;
    JumpingRole* role_ = nullptr;
    // The tile up to which the road is whole, or will be when the bricks in the air have landed.
    int pavedUpTo_ = 0;
};

}  // namespace qm
