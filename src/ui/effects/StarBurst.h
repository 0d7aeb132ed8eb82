#pragma once

#include <string>

#include "ui/effects/ABase.h"

namespace qm {

// What AStarLight and AHeadStarExplodeIn share: a sprite named "star" that pops in amid particles and an explosion.
class StarBurst : public ABase {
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
    // An empty file means no particles.
    void burst(const Style& style, const std::string& particleFile);

private:
    void addParticles(const Style& style, const std::string& file);
    void addExplosion(const Style& style);

    Node* star_ = nullptr;
};

}  // namespace qm
