#pragma once

#include "products/phonics/games/PdGameScene.h"

namespace qm {

// The "game_sel" step: the pupil taps the word cards that fit, and they fly to the character in the middle.
class PdGameSelScene : public PdGameScene {
protected:
    void willEnter() override;
    void renderSection(const std::vector<Option>& options) override;

private:
    void addScenery();
    void addCard(const Option& option, Vec2 position);
    void finishSectionItem(Node* card);
    void shakeOff(Node* card, Vec2 place);
};

}  // namespace qm
