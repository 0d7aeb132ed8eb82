/*
 * Shows one tip at a time in a clipped band, timing each by its length and sending it up and out
 * as the next one rises.
 */
#include "navigation/home/TipStrip.h"

#include "engine/render/ClipRect.h"
#include "navigation/start/ScrollTips.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr Size kSize{kScreenWidth, TipStrip::kHeight};
constexpr Color kOutline{0, 128, 173};

// From -35, a rise of 80 brings a tip to 45, the middle of the band; a second one takes it to 125,
// above the clip.
ActionPtr slideUp(int opacity) {
    return parallel(moveBy(0.6f, {0, 80}), fadeTo(0.6f, opacity));
}

}  // namespace

TipStrip::TipStrip() : ColorLayer(kWhite.withAlpha(100)) {
    setSize(kSize);
    clipper_ = put(makeRef<ClipRect>()).sized(kSize).named("tip_cliper").in(this);
    displayATip();
    schedule("tip_schedule", 0.3f, [this](float seconds) { countDown(seconds); });
}

void TipStrip::displayATip() {
    const std::string text = ScrollTips::getInstance()->getATip();
    // A quarter second per character, less one: 20 characters stay 4 seconds, and 8 or fewer get
    // the minimum of 1.
    secondsLeft_ = std::max(1.f, 0.25f * static_cast<float>(UTF8Utils::strlen(text)) - 1);
    auto* tip = putParagraph(text, 48, 1800, TextAlign::Center, kWhite, kBoldFont)
                    .at(kMiddleX, -35)
                    .named("tip_sp")
                    .running(slideUp(255))
                    .in(clipper_);
    tip->enableOutline(kOutline, 2);
}

void TipStrip::countDown(float seconds) {
    secondsLeft_ -= seconds;
    if (secondsLeft_ > 0) return;
    auto* shown = clipper_->child("tip_sp");
    // The old tip gives up its name, so that the next lookup finds the new one.
    shown->setName("");
    shown->runAction(sequence(slideUp(0), removeSelf()));
    displayATip();
}

}  // namespace qm
