#pragma once

#include <string>

#include "engine/render/Sprite.h"

namespace qm {

// A sprite that drifts sideways, coming back from the other side once it has left the screen.
class ACloud : public Sprite {
public:
    // Null when the frame is missing.
    static RefPtr<ACloud> create(const std::string& frame, float speed);

    bool init(const std::string& frame, float speed);

    // Units a second; negative drifts left.
    void setSpeed(float speed) { speed_ = speed; }

    void onEnter() override;
    void update(float seconds) override;

private:
    float speed_ = 0;
};

}  // namespace qm
