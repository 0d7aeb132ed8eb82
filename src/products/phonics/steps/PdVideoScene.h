#pragma once

#include "products/phonics/steps/PdLessonScene.h"

namespace qm {

// The "look" step: a video that counts as watched shortly before its end. Leaving earlier reports nothing.
class PdVideoScene : public PdLessonScene {
protected:
    void willEnter() override;
    void willExit() override;

private:
    // In milliseconds.
    void noteProgress(int position, int duration);
    void completeViewing();
};

}  // namespace qm
