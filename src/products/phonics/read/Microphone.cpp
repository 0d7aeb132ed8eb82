/*
 * Moves a microphone button, its blinking waves and a countdown bar in and out of the screen. A
 * tap stops the listening and the bar but leaves the microphone up, so its owner must still call
 * withdraw.
 */
#include "products/phonics/read/Microphone.h"

#include "platform/IseHelper.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AProgTo.h"

namespace qm {
namespace {

constexpr float kCountdownSeconds = 10;
constexpr float kSlideSeconds = 0.3f;

}  // namespace

Microphone::Microphone() {
    setVisible(false);
    putSprite("v_progress_bg.png").at(kMiddleX, 250).scaled(0.6f, 1).in(this);
    bar_ = put(ProgressTimer::createBar("v_progress.png")).at(kMiddleX, 250).scaled(0.6f, 1).named("progress").in(this);
    bar_->setMidpoint(anchor::kCenter);

    const auto stop = [this] {
        IseHelper::getInstance()->stopListen();
        stopCountdown();
    };
    button_ = putButton("pd_mp_main.png", "", "", stop).at(kMiddleX, -300).named("main").in(this);
    waves_ = putSprite("pd_mp_sound.png").at(kMiddleX, -240).named("sound").in(this);
}

void Microphone::bringOut() {
    isOut_ = true;
    // Drops the hide left by a withdraw less than 0.3 s ago, which would make the microphone
    // vanish again.
    stopAllActions();
    setVisible(true);

    button_->stopAllActions();
    // The pulse may have been stopped anywhere up to 1.05.
    button_->setScale(1);
    button_->runAction(sequence(ease(Ease::BackOut, moveTo(kSlideSeconds, {kMiddleX, 100})),
                                forever(sequence(scaleTo(0.4f, 1.05f), scaleTo(0.4f, 1)))));

    waves_->stopAllActions();
    waves_->setVisible(false);
    waves_->runAction(forever(sequence(delay(0.2f), show(), delay(0.4f), hide(), delay(0.2f))));
    waves_->runAction(ease(Ease::BackOut, moveTo(kSlideSeconds, {kMiddleX, 160})));

    stopCountdown();
    bar_->setPercentage(100);
    // The bar is display only: reaching 0 calls nothing.
    bar_->runAction(AProgTo::create(kCountdownSeconds, 0));
}

void Microphone::stopCountdown() {
    bar_->stopAllActions();
}

void Microphone::withdraw() {
    // The parts move by a relative 400, back to where the constructor put them (100 to -300, 160
    // to -240), so a second run would push them too low.
    if (!std::exchange(isOut_, false)) return;
    for (Node* part : {button_, waves_}) part->runAction(ease(Ease::BackIn, moveBy(kSlideSeconds, {0, -400})));
    runAction(sequence(delay(kSlideSeconds), hide()));
}

}  // namespace qm
