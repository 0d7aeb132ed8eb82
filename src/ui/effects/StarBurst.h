#pragma once

#include <string>

#include "ui/effects/ABase.h"

namespace qm {

// What AStarLight and AHeadStarExplodeIn share: a sprite named "star" that pops in amid particles and an explosion.
class StarBurst : public ABase {
public:
    void onEnter() override;

protected:
    struct Style {
        float peakScale;
        float growTime;
        float settleTime;
        int particleCount;
        float particleSpeed;
        float particleLife;
        float explosionWidth;  // the star's width at which the explosion has its natural size
        float explosionFrameTime;
        float explosionFadeTime;
    };

    // False when the frame is missing.
    bool addStar(const std::string& frame);
    // The burst plays the first time the node enters the stage. An empty file means no particles.
    void prepareBurst(const Style& style, const std::string& particleFile);

private:
    void addParticles();
    void addExplosion();

    Node* star_ = nullptr;
    Style style_{};
    std::string particleFile_;
    bool pending_ = false;
};

}  // namespace qm
