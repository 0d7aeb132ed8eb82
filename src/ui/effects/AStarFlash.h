#pragma once

#include "ui/effects/ABase.h"

namespace qm {

// A star that twinkles for ever through the frames "ep_star_flash_SET_1.png" and following, forwards and back.
class AStarFlash : public ABase {
public:
    struct Params {
        Vec2 position;
        int frameSet = 1;
        float outerPause = -1;
        float middlePause = -1;
    };

    // The pauses are the seconds between twinkles and at their height; a negative one is drawn at random.
    // Null when the set has no first frame.
    static RefPtr<AStarFlash> create(int frameSet, float outerPause = -1, float middlePause = -1);
    static RefPtr<AStarFlash> createWithParam(const Params& params);

    bool init(int frameSet, float outerPause, float middlePause);

    void onEnter() override;

private:
    Node* sprite_ = nullptr;
    int frameSet_ = 1;
    float outerPause_ = 0;
    float middlePause_ = 0;
};

}  // namespace qm
