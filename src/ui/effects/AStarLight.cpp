/*
 * Adds the star and, only if asked, bursts it in with a slower and larger style than
 * AHeadStarExplodeIn: 0.4 + 0.8 = 1.2 s, with a peak of 1.8.
 */
#include "ui/effects/AStarLight.h"

namespace qm {

RefPtr<AStarLight> AStarLight::create(const std::string& starFrame, const std::string& particleFile, bool withEffect) {
    return makeInitialised<AStarLight>(starFrame, particleFile, withEffect);
}

bool AStarLight::init(const std::string& starFrame, const std::string& particleFile, bool withEffect) {
    static constexpr Style kStyle{
        .peakScale = 1.8f,
        .growTime = 0.4f,
        .settleTime = 0.8f,
        .particleCount = 300,
        .particleSpeed = 300,
        .particleLife = 0.6f,
        .explosionWidth = 75,
        .explosionFrameTime = 0.2f,
        .explosionFadeTime = 0.6f,
    };
    if (!addStar(starFrame)) return false;
    // Without the burst the star keeps its scale from addStar(), since burst() is what sets it to
    // 0.
    if (withEffect) burst(kStyle, particleFile);
    return true;
}

}  // namespace qm
