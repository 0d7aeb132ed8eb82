/*
 * Runs the spending animation and the request for a round side by side, and opens the exercise
 * when both are done. animationEnded_ and answer_ record the two ends, and whichever comes last
 * calls startExercise. Meanwhile messages keep the map's energy label in step: the cost is taken
 * off at the start, and 0 is sent once the answer is used.
 */
#include "products/arithmetic/KsStartPanel.h"

#include "products/arithmetic/AdventureParts.h"
#include "products/arithmetic/KsExerciseScene.h"
#include "services/screen/ScreenKit.h"

namespace qm {

using namespace adventure;

namespace {

void announceSpending(int energy) {
    VMessage::getInstance()->dispatchOnce(KsStartPanel::kUseEnergyMessage, {{"energy", energy}});
}

}  // namespace

void KsStartPanel::willEnter() {
    // Before the request, which spends the energy.
    if (finishAtDailyLimit(this)) return;
    animationEnded_ = false;
    answer_.reset();

    // The service has the last word, even when there seems to be too little.
    const int cost = Player::me()->getKsEnergy()["round_cost"].asInt();
    // With too little energy nothing flies: the animation counts as ended and the spinner waits
    // for the service's answer.
    Player::me()->getKsCurrentEnergy() < cost ? onAnimationEnd() : showSpending(cost);
    requestRound(this, [this](bool ok, const std::string& message, const Json&) {
        answer_ = {ok, message};
        if (animationEnded_) startExercise();
    });
}

std::string KsStartPanel::spendingLine(int cost) {
    return format("消耗%d点体力，冒险继续", cost);
}

void KsStartPanel::showSpending(int cost) {
    toastSuccess(spendingLine(cost));
    announceSpending(cost);
    const Vec2 card{intent["target_x"].asFloat(), intent["target_y"].asFloat()};
    putSprite("ks_energy.png")
        .at(1398, 80)
        .running(sequence(ease(Ease::Out, moveTo(0.6f, card)), parallel(scaleTo(0.35f, 4), fadeOut(0.35f))))
        .in(root);
    putRisingNumber(format("-%d", cost)).scaled(0.6f).at(1520, 80).in(root);
    // 0.6 seconds of flight and 0.35 of fading make the 0.95.
    root->runAction(after(0.95f, [this] { onAnimationEnd(); }));
}

void KsStartPanel::onAnimationEnd() {
    animationEnded_ = true;
    if (answer_) return startExercise();
    put(blockingSpinner()).named("connection_quest").in(root);
}

void KsStartPanel::startExercise() {
    // Sent on failure too, so the label drops the provisional deduction.
    announceSpending(0);
    if (!answer_->ok) return finishWithError(answer_->message);
    if (!buildRound(this)) return;
    finish();
    openScene<KsExerciseScene>({{"product_id", intent["product_id"]}, {"stage_id", intent["stage_id"]}});
}

}  // namespace qm
