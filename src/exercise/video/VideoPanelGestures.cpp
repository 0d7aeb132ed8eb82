// A tap toggles the bars and a double tap pauses. A drag across seeks; up or down, it sets the brightness on the left
// half of the screen and the volume on the right.

#include <algorithm>
#include <cmath>

#include "exercise/video/VideoMeter.h"
#include "exercise/video/VideoPanel.h"
#include "framework/NodeEventDispatcher.h"
#include "platform/System.h"
#include "platform/video/VVideoView.h"
#include "ui/screen/ScreenSpace.h"

namespace qm {
namespace {

// A touch that travels less than this stays undecided, so a slightly shaky tap neither seeks nor
// moves a meter.
constexpr float kDragThreshold = 15;
// In milliseconds: a drag over the full width moves the position by four minutes.
constexpr float kSeekPerUnit = 240 * 1000 / kScreenWidth;
constexpr float kDimmest = 25;
constexpr float kBrightest = 255;
// The range from 25 to 255 spans 230 steps, so about 60% of the screen's height covers all of it.
constexpr float kBrightnessPerScreen = 384;
// Two thirds of the screen's height takes the volume from silent to full.
constexpr float kVolumePerScreen = 1.5f;

}  // namespace

void VideoPanel::listenToTouches() {
    auto* events = NodeEventDispatcher::getInstance();
    events->bind(
        NodeEvent::EVENT_TYPE_DOUBLE_CLICK, [this](NodeEvent*) { pause(); }, this);
    events->bind(
        NodeEvent::EVENT_TYPE_CLICK, [this](NodeEvent*) { onSingleTap(); }, this);

    auto* listener = addTouchListener();
    listener->onBegan = [this](Touch&) {
        gestureMode_ = Gesture::Undecided;
        return true;
    };
    listener->onMoved = [this](Touch& touch) { drag(touch); };
    listener->onEnded = [this](Touch& touch) { endDrag(touch); };
    // Only endDrag seeks, so a cancelled touch leaves the video where it was.
    listener->onCancelled = [this](Touch&) { gestureMode_ = Gesture::None; };
}

void VideoPanel::onSingleTap() {
    // The first tap also shows both meters for three seconds; later taps only toggle the bars.
    if (meterHintPending_) {
        setVolumePercent(VVideoView::getVolumn() / 100);
        setBrightnessPercent(static_cast<float>(System::getScreenBrightness()) / kBrightest);
        volume_->setVisible(true);
        brightness_->setVisible(true);
        scheduleOnce("hideMeter", 3, [this] { hideMeters(); });
    }
    meterHintPending_ = false;
    setTopLayerVisible(!controlsShown_, false);
}

void VideoPanel::chooseGesture(const Touch& touch) {
    // A timer left by an earlier tap or drag would otherwise hide the meter while this drag is
    // using it.
    unschedule("hideMeter");
    hideMeters();
    // Equal travel on both axes counts as vertical. The value at this moment is kept, and drag
    // adds the touch's whole travel to it each time, so repeated moves do not add up.
    if (std::abs(touch.travel().x) > std::abs(touch.travel().y)) {
        gestureMode_ = Gesture::Seek;
        gestureStartValue_ = view_ ? static_cast<float>(view_->getCurrentPosition()) : 0;
    } else if (touch.start.x < kMiddleX) {
        gestureMode_ = Gesture::Brightness;
        gestureStartValue_ = static_cast<float>(System::getScreenBrightness());
        brightness_->setVisible(true);
    } else {
        gestureMode_ = Gesture::Volume;
        gestureStartValue_ = VVideoView::getVolumn() / 100;
        volume_->setVisible(true);
    }
}

void VideoPanel::drag(const Touch& touch) {
    // Once chosen, the gesture stays the same until the touch ends, even if the finger changes
    // direction.
    if (gestureMode_ == Gesture::Undecided && touch.travel().length() >= kDragThreshold) chooseGesture(touch);

    const float rise = touch.travel().y / screenHeight();
    if (gestureMode_ == Gesture::Seek && view_) {
        // This only previews the target on the timeline; the video itself moves when the finger
        // lifts.
        setProgress(seekTarget(touch), view_->getDuration());
    } else if (gestureMode_ == Gesture::Brightness) {
        // From 100, a rise of a quarter of the screen gives 100 + 0.25 * 384 = 196. The lower
        // bound keeps the screen from going fully dark.
        const float brightness = std::clamp(gestureStartValue_ + rise * kBrightnessPerScreen, kDimmest, kBrightest);
        setBrightnessPercent(brightness / kBrightest);
        System::setScreenBrightness(static_cast<int>(brightness));
    } else if (gestureMode_ == Gesture::Volume) {
        const float volume = std::clamp(gestureStartValue_ + rise * kVolumePerScreen, 0.f, 1.f);
        setVolumePercent(volume);
        VVideoView::setVolumn(volume * 100);
    }
}

void VideoPanel::endDrag(const Touch& touch) {
    // Read before the mode is reset, which has to happen whether or not the drag was a seek.
    const bool seeks = gestureMode_ == Gesture::Seek;
    gestureMode_ = Gesture::None;
    if (seeks && view_) view_->seekTo(seekTarget(touch));
    scheduleOnce("hideMeter", 1.5f, [this] { hideMeters(); });
}

// Needs view_, which both callers check first. From 60,000 ms, a drag to the right over a quarter
// of the width adds about 60,000 ms. A negative duration counts as 0, because std::clamp needs its
// upper bound to be no less than its lower.
int VideoPanel::seekTarget(const Touch& touch) const {
    const double target = gestureStartValue_ + touch.travel().x * kSeekPerUnit;
    return static_cast<int>(std::clamp<double>(target, 0, std::max(view_->getDuration(), 0)));
}

void VideoPanel::hideMeters() {
    volume_->setVisible(false);
    brightness_->setVisible(false);
}

void VideoPanel::setVolumePercent(float fraction) {
    volume_->setLevel(fraction);
}

void VideoPanel::setBrightnessPercent(float fraction) {
    brightness_->setLevel(fraction);
}

}  // namespace qm
