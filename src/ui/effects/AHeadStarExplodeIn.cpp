/*
 * Builds a star from the parts in StarBurst, with a style whose pop takes 0.2 + 0.3 = 0.5 s.
 */
#include "ui/effects/AHeadStarExplodeIn.h"

namespace qm {

RefPtr<AHeadStarExplodeIn> AHeadStarExplodeIn::create(const std::string& starFrame, const std::string& particleFile) {
    return makeInitialised<AHeadStarExplodeIn>(starFrame, particleFile);
}

bool AHeadStarExplodeIn::init(const std::string& starFrame, const std::string& particleFile) {
    static constexpr Style kStyle{
        .peakScale = 1.3f,
        .growTime = 0.2f,
        .settleTime = 0.3f,
        .particleCount = 600,
        .particleSpeed = 600,
        .particleLife = 0.2f,
        .explosionWidth = 85,
        .explosionFrameTime = 0.1f,
        .explosionFadeTime = 0.5f,
    };
    // Has to come before burst(), which animates the star made here and scales its effects by the
    // width set here.
    if (!addStar(starFrame)) return false;
    burst(kStyle, particleFile);
    return true;
}

}  // namespace qm
