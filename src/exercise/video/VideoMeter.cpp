/*
 * Builds the brightness and volume gauges from one constructor and sets their level. The two
 * factories differ in width and icons; setLevel finds the volume icons by name, so the brightness
 * gauge, which has none with those names, only moves its bar.
 */
#include "exercise/video/VideoMeter.h"

#include "engine/render/ProgressTimer.h"
#include "ui/screen/Pictures.h"

namespace qm {
namespace {

constexpr Vec2 kIconPosition{34, 366};
constexpr Vec2 kGaugePosition{34, 145};

}  // namespace

RefPtr<VideoMeter> VideoMeter::createBrightness() {
    auto meter = makeRef<VideoMeter>(300.f);
    putSprite("v_brightness.png").at(kIconPosition).in(meter);
    return meter;
}

RefPtr<VideoMeter> VideoMeter::createVolume() {
    auto meter = makeRef<VideoMeter>(68.f);
    putSprite("v_volume.png").at(kIconPosition).named("volume").in(meter);
    putSprite("v_mute.png").at(kIconPosition).named("mute").hidden().in(meter);
    return meter;
}

VideoMeter::VideoMeter(float width) {
    setSize({width, 400});
    setAnchor(anchor::kCenter);
    putSprite("v_meter_bg.png").at(kGaugePosition).in(this);
    meter_ = put(ProgressTimer::createBar("v_meter.png")).at(kGaugePosition).named("meter").in(this);
    if (!meter_) return;
    // A midpoint at the bottom and a change rate in height alone make the bar grow upwards from
    // its foot.
    meter_->setMidpoint({0.5f, 0});
    meter_->setBarChangeRate({0, 1});
}

// A fraction of 0.4 fills 40 percent. At zero or below, the mute icon takes the place of the
// volume icon.
void VideoMeter::setLevel(float fraction) {
    if (meter_) meter_->setPercentage(fraction * 100);
    if (auto* icon = child("volume")) icon->setVisible(fraction > 0);
    if (auto* icon = child("mute")) icon->setVisible(fraction <= 0);
}

}  // namespace qm
