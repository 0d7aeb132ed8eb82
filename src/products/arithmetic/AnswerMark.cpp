/*
 * Turns a run of right answers into a sound, a mark and a matching animation. The run is first
 * reduced to a tier, which picks both the picture in `buildMark` and the movement in
 * `performance`. The mark removes itself when the movement ends, so nothing has to be cleared by
 * the caller.
 */
#include "products/arithmetic/AnswerMark.h"

#include <algorithm>

#include "products/arithmetic/AdventureRules.h"
#include "services/screen/ScreenKit.h"

namespace qm::adventure {

namespace {

constexpr int kRunPerTier = 3;
// Of the count on each tier's badge.
constexpr Vec2 kCountPositions[] = {{316, 203}, {319, 195}, {320, 194}};

RefPtr<Sprite> buildMark(int run, int tier) {
    if (tier == 0) return putSprite(run > 0 ? "kse_right.png" : "kse_wrong.png").node();
    const auto badge = putSprite(format("ks_combo%d_bg.png", tier)).node();
    // Tiers start at 1 here, as tier 0 has returned above, so the first position belongs to tier
    // 1.
    putBitmapText("ks_combo_font", std::to_string(run)).at(kCountPositions[tier - 1]).in(badge);
    return badge;
}

ActionPtr burst(int particles) {
    return callWithTarget([particles](Node* mark) {
        // The burst goes beside the mark, into its parent, so that it neither shrinks nor vanishes
        // with it.
        putBurst("explode.plist", {.particles = particles, .speed = 600, .life = 0.4f})
            .at(mark->position())
            .scaled(0.6f)
            .in(mark->parent());
    });
}

ActionPtr performance(int tier) {
    const auto bounce = [] { return ease(Ease::BounceOut, scaleTo(0.3f, 1)); };
    const auto shrink = [] { return sequence(delay(1), scaleTo(0.15f, 0)); };
    const auto dissolve = [] { return sequence(delay(1.2f), parallel(scaleTo(0.2f, 1.2f), fadeOut(0.2f))); };
    switch (tier) {
        case 0: return sequence(scaleTo(0.15f, 1), shrink());
        case 1: return sequence(bounce(), shrink());
        case 2: return sequence(burst(150), bounce(), dissolve());
        default:
            return sequence(
                parallel(fadeIn(0.4f), ease(Ease::ElasticOut, scaleTo(0.4f, 1)), sequence(delay(0.1f), burst(600))),
                bounce(), dissolve());
    }
}

}  // namespace

void playAnswerMark(Node* parent, Vec2 position, int run) {
    AudioManager::getInstance()->playEffect(run > 0 ? comboSound(run) : "q_wrong.mp3");
    // The table of positions sets the number of tiers; a further entry also needs its own badge
    // picture.
    const int grandest = static_cast<int>(std::size(kCountPositions));
    // Runs of 1 and 2 give tier 0, 5 gives 1, 7 gives 2, and 9 or more give 3.
    const int tier = std::clamp(run / kRunPerTier, 0, grandest);
    const bool slamsDown = tier == grandest;
    put(buildMark(run, tier))
        .with([](Node& mark) { mark.setCascadeOpacity(true); })
        .at(position)
        .z(1)
        .named("mark")
        .scaled(slamsDown ? 3 : 0)
        .opacity(slamsDown ? 100 : 255)
        .running(sequence(performance(tier), removeSelf()))
        .in(parent);
}

}  // namespace qm::adventure
