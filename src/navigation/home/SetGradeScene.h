#pragma once

#include "framework/VScene.h"

namespace qm {

// The full-screen choice of a grade section, behind the home scene's start button.
class SetGradeScene : public VScene {
protected:
    void willLoad() override;
    void willEnter() override;

private:
    void addScenery();
    void addChoices();
    void choose(int section);
};

}  // namespace qm
