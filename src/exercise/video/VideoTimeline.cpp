/*
 * Shows a video's progress as layered bars with a dot and two clock labels. setNarrow and
 * setProgress both call placeDot, because the dot depends on the bar's position and scale as well
 * as on its percentage.
 */
#include "exercise/video/VideoTimeline.h"

#include "engine/render/ProgressTimer.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/Texts.h"

namespace qm {
namespace {

constexpr float kLineY = 75;

}  // namespace

VideoTimeline::VideoTimeline() {
    putSprite("v_progress_bg.png").anchored(anchor::kLeft).named("progressBg").in(this);
    buffer_ = put(ProgressTimer::createBar("v_buffer.png")).anchored(anchor::kLeft).named("buffer").in(this);
    progress_ = put(ProgressTimer::createBar("v_progress.png")).anchored(anchor::kLeft).named("progress").in(this);
    dot_ = putSprite("v_prog_dot.png").named("prog_dot").in(this);
    currentTime_ = putLabel(formatClock(0), 40).named("currTime").in(this);
    totalTime_ = putLabel(formatClock(0), 40).named("totalTime").in(this);
    // Comes last, since it positions the children made above.
    setNarrow(false);
}

void VideoTimeline::setNarrow(bool narrow) {
    currentTime_->setPosition(narrow ? 490 : 200, kLineY);
    totalTime_->setPosition(narrow ? 1052 : 1020, kLineY);
    for (const char* name : {"progressBg", "buffer", "progress"}) {
        if (auto* bar = child(name)) {
            bar->setPosition(narrow ? 565 : 278, kLineY);
            bar->setScale(narrow ? 0.4f : 0.62f, 0.8f);
        }
    }
    placeDot();
}

void VideoTimeline::setBuffered(int percent) {
    if (buffer_) buffer_->setPercentage(static_cast<float>(percent));
}

void VideoTimeline::setProgress(int position, int duration) {
    // An unknown duration of 0 shows an empty bar. Multiplying by 100.0 works in double, so a long
    // position cannot overflow.
    if (progress_) progress_->setPercentage(duration > 0 ? static_cast<float>(100.0 * position / duration) : 0);
    placeDot();
    currentTime_->setString(formatClock(position / 1000));
    totalTime_->setString(formatClock(duration / 1000));
}

void VideoTimeline::placeDot() {
    if (!dot_ || !progress_) return;
    const float length = progress_->scaleX() * progress_->width();
    // In the wide layout, a bar 1000 wide is drawn 620 long from x 278, so 50% puts the dot at
    // 588.
    dot_->setPosition(progress_->x() + length * progress_->getPercentage() / 100, kLineY);
}

}  // namespace qm
