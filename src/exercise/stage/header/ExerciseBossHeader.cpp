/*
 * Adds a countdown and a time bar to the normal header. Both are worked out afresh from the
 * record's limit and duration at each setStatus, so no clock runs here and the caller must keep
 * passing records.
 */
#include "exercise/stage/header/ExerciseBossHeader.h"

#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr int kUrgentSeconds = 10;

}  // namespace

ExerciseBossHeader::ExerciseBossHeader(const Json& record) : ExerciseNormalHeader(record) {
    putSprite("e_timer_bg.png").at(678, kLineY).in(this);
    timeBar_ = put(ProgressTimer::createBar("e_timer_prog.png")).at(678, kLineY).named("tprog").z(1).in(this);
    countDown_ = putBitmapText("e_font", "").anchored(anchor::kLeft).at(430, kLineY).named("count_down").in(this);
    setCountDown(record);
    AudioManager::getInstance()->playEffect("ep_count_down_begin.mp3");
}

void ExerciseBossHeader::setStatus(const Json& record) {
    ExerciseNormalHeader::setStatus(record);
    setCountDown(record);
}

void ExerciseBossHeader::setCountDown(const Json& record) {
    // At least 1, as the bar's percentage divides by it.
    const int limit = std::max(1, record["time_limit"].asInt());
    // The stage ends one second after its limit.
    const int remaining = limit - std::clamp(record["duration"].asInt(), 0, limit);
    // With a limit of 60, a duration of 50 leaves 10 and starts the pulse; 75 is clamped and shows
    // 0.
    countDown_->setText(formatClock(remaining));
    if (remaining <= kUrgentSeconds) countDown_->runAction(headerPulse());
    if (timeBar_) timeBar_->setPercentage(100.f * remaining / limit);
}

}  // namespace qm
