/*
 * Shows how the player's current round ended, on a card over the exercise screen. `willEnter`
 * makes the card first, since the other methods fill `container_`, and `play` then brings it in as
 * one piece. The awards and buttons wait for `kRevealTime`, well after the card has landed.
 * Leaving closes the whole scene beneath, and another try replaces it.
 */
#include "products/arithmetic/KsExerciseResultFragment.h"

#include "exercise/common/ResultParts.h"
#include "products/arithmetic/AdventureParts.h"
#include "products/arithmetic/KsExerciseScene.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/ARollTo.h"

namespace qm {

namespace {

constexpr Size kCardSize{1200, 1000};
constexpr float kMiddle = kCardSize.width / 2;
// Above the fireworks, which are put at 2 and so burst behind the banner and the figures.
constexpr int kFaceZ = 4;
// When the buttons come and the awards begin to count.
constexpr float kRevealTime = 1.4f;

const char* verdictWord(const Json& round) {
    // Failure is settled first; a pass counts as perfect when no `hp` was lost.
    if (!round["pass"].isTrue()) return "ks_word_fail.png";
    return round["hp"] == round["max_hp"] ? "ks_word_perfet.png" : "ks_word_pass.png";
}

}  // namespace

void KsExerciseResultFragment::willEnter() {
    const Json& round = Player::me()->getKsExercise();
    const bool passed = round["pass"].isTrue();
    putVeil(kDimmed).named("background").in(root);
    swallowTouches(root);
    container_ = putGroup(kCardSize).anchored(anchor::kCenter).at(screenCenter()).named("container").in(root);

    adventure::addLightWheels(container_, passed ? "ep_success_rotate2.png" : "ep_fail_rotate1.png", {kMiddle, 610});
    putSprite(passed ? "ep_success_banner.png" : "ep_fail_banner.png").at(kMiddle, 542).z(kFaceZ).in(container_);
    putSprite(verdictWord(round)).at(kMiddle, 638).z(kFaceZ).named("verdict").in(container_);
    addFigures(round);
    addButtons(passed);
    if (passed) addTwinkles(container_, container_->center());
    // Also sets the card's scale to 0, so it pops up with its contents already in place.
    play(passed);
}

void KsExerciseResultFragment::addFigures(const Json& round) {
    putSprite("ep_result_rate.png").at(380, 455).z(kFaceZ).in(container_);
    putBitmapText("er_font", format("%d%%", round["correct_rate"].asInt()))
        .at(526, 460)
        .z(kFaceZ)
        .named("rate")
        .in(container_);
    putSprite("ep_result_time.png").at(688, 455).z(kFaceZ).in(container_);
    putBitmapText("er_font", formatClock(round["duration"].asInt()))
        .at(817, 460)
        .z(kFaceZ)
        .named("time")
        .in(container_);

    putSprite("ks_award_bg.png").at(kMiddle, 350).z(kFaceZ).in(container_);
    addAward("coins", "ep_result_coins.png", kMiddle - 145, round["coins"].asInt());
    addAward("experiences", "ep_result_exp.png", kMiddle + 60, round["experiences"].asInt());
}

// The amount stands at 0 until the reveal at 1.4 seconds, then rolls for 1.5 and reaches its total
// at 2.9.
void KsExerciseResultFragment::addAward(const char* currency, const char* icon, float x, int amount) {
    putSprite(icon).at(x, 350).z(kFaceZ).in(container_);
    putResultAmount(0)
        .at(x + 32, 350)
        .z(kFaceZ)
        .named(currency)
        .running(sequence(delay(kRevealTime), ARollTo::create(1.5f, 0, amount, "*")))
        .in(container_);
}

void KsExerciseResultFragment::addButtons(bool passed) {
    // `order` sets both the name and the delay: order 0 is "btn_1" and comes at 1.4 seconds, order
    // 1 is "btn_2" and comes at 1.6. Until then the button has scale 0.
    const auto add = [this](int order, const char* stem, float x, OnClick onClick) {
        putButton(stem, std::move(onClick))
            .at(x, 200)
            .z(kFaceZ)
            .named(format("btn_%d", order + 1))
            .scaled(0)
            .running(revealButton(kRevealTime + 0.2f * order, 0.4f))
            .in(container_);
    };
    const auto leave = [this] { getParentScene()->finish(); };
    // A passed round gets this one button in the middle of the card; a failed one gets two, placed
    // evenly about it.
    if (passed) return add(0, "e_next", 600, leave);
    add(0, "e_back", 300, leave);
    // `reload_exercise` makes the new scene request a fresh round; without it, that scene would
    // show the finished one again.
    add(1, "e_fail_redo", 900, [this] {
        openScene<KsExerciseScene>(
            {{"stage_id", intent["stage_id"]}, {"product_id", intent["product_id"]}, {"reload_exercise", 1}},
            START_REPLACE);
    });
}

void KsExerciseResultFragment::play(bool passed) {
    AudioManager::getInstance()->playEffect(passed ? "ep_success.mp3" : "ep_fail.mp3");
    container_->setScale(0);
    container_->runAction(ease(Ease::BounceOut, scaleTo(0.3f, 1)));
    if (!passed) return;
    // The first firework comes after 0.2 seconds, the next ones 3.5 seconds apart.
    container_->schedule("fireworks", Timing{.interval = 3.5f, .delay = 0.2f}, [this] {
        putFirework().at(container_->center() + Vec2{0, 130}).z(2).in(container_);
    });
}

}  // namespace qm
