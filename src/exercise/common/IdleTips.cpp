/*
 * Runs two idle timers and draws the animated hint that belongs to each. A timer calls back into
 * `showInputTip` or `showScrollTip`, which adds a named node and then disables its own timer, and
 * the hide callback removes that node by the same name.
 */
#include "exercise/common/IdleTips.h"

#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr float kIdleSeconds = 15;

}  // namespace

IdleTips::IdleTips() {
    inputTip.init(this, kIdleSeconds);
    inputTip.onShow = [this] { showInputTip(); };
    inputTip.onHide = [this] { removeChildByName("e_tip_input"); };
    scrollTip.init(this, kIdleSeconds);
    scrollTip.onShow = [this] { showScrollTip(); };
    scrollTip.onHide = [this] { removeChildByName("tip_scroll"); };
}

void IdleTips::restart(bool wantsInput, bool wantsScroll) {
    stop();
    inputTip.setEnable(wantsInput);
    scrollTip.setEnable(wantsScroll);
    start();
}

void IdleTips::start() {
    inputTip.start();
    scrollTip.start();
}

void IdleTips::stop() {
    inputTip.stop();
    scrollTip.stop();
}

void IdleTips::pause() {
    inputTip.pause();
    scrollTip.pause();
}

void IdleTips::resume() {
    inputTip.resume();
    scrollTip.resume();
}

void IdleTips::showInputTip() {
    // The scroll hint goes first. Once it has been shown it is disabled, and this test no longer
    // holds the input hint back.
    if (scrollTip.isEnable() && scrollTip.isStart()) return;
    putSprite("e_tip_input.png")
        .at(kMiddleX, middleY() - 300)
        .named("e_tip_input")
        .opacity(0)
        .running(forever(sequence(fadeIn(0.6f), delay(1), fadeOut(0.6f), delay(0.2f))))
        .in(this);
    inputTip.setEnable(false);
}

// The three arrows hang in one named layer, so the hide callback can remove them together.
void IdleTips::showScrollTip() {
    auto* chevrons = put(Layer::create()).named("tip_scroll").in(this);
    for (int i = 0; i < 3; ++i) {
        // The lead is taken off the closing delay again, so each arrow repeats every 1.2 s and
        // they stay in step. The second one waits 0.2 s at the start and 0.2 s at the end.
        const float lead = 0.2f * i;
        putSprite("e_tip_scroll.png")
            .at(kMiddleX, middleY() - 300 + 50 * i)
            .opacity(0)
            .running(
                forever(sequence(delay(lead), fadeIn(0.2f), ease(Ease::Out, fadeOut(0.6f), 0.5f), delay(0.4f - lead))))
            .in(chevrons);
    }
    scrollTip.setEnable(false);
}

}  // namespace qm
