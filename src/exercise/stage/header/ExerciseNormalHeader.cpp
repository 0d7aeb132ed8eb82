/*
 * Draws the normal header and animates it from one status to the next. Each record is first
 * reduced to a Status; the constructor draws it directly, while setStatus passes it to showStatus,
 * which moves the bar, the counter and the stars. All of them compare the new values with shown_,
 * the status last shown, so shown_ may be replaced only after they have run. Derived headers can
 * call showStatus with a Status of their own making.
 */
#include "exercise/stage/header/ExerciseNormalHeader.h"

#include "data/player/rules/AnswerSheet.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AHeadStarExplodeIn.h"
#include "ui/effects/AStarFlash.h"

namespace qm {
namespace {

constexpr float kCounterX = 1200;
constexpr float kBarX = 1470;
constexpr float kThumbStep = 3.75f;  // for each percent
constexpr int kBarMoveTag = 1;
constexpr Vec2 kStarFlashOffsets[] = {{-10, 10}, {10, -10}, {-10, -10}};

// Gives the place of a percentage along the bar, in whole units: 0 is at 1290, 50 at 1467 (17750 /
// 100 is cut to 177) and 100 at 1645. Values outside 0 to 100 land on the ends.
int xOfPercent(int percent) {
    return std::clamp(percent, 0, 100) * 355 / 100 + 1290;
}

}  // namespace

ActionPtr headerPulse() {
    return sequence(scaleTo(0.2f, 1.2f), scaleTo(0.2f, 1));
}

// shown_ is filled before the body runs, because the bar, the counter and the stars are drawn from
// it.
ExerciseNormalHeader::ExerciseNormalHeader(const Json& record) : shown_(statusOf(record)) {
    addTitle(record["stage_name"].asString());
    addBar(record["corrects"].asInt() != 0);
    addCounter(record["total_no"].asInt());
    addStars(record["star_poses"]);
}

ExerciseNormalHeader::Status ExerciseNormalHeader::statusOf(const Json& record) {
    // A total below 1 counts as 1, so percentOf is not given a zero total.
    const int total = std::max(1, record["total_no"].asInt());
    return {record["current_no"].asInt(), total, record["stars"].asInt(),
            std::clamp(percentOf(record["corrects"].asInt(), total), 0, 100)};
}

void ExerciseNormalHeader::addTitle(const std::string& stageName) {
    putSprite("e_bg_title.png").at(974, 107).in(this);
    putLabel(UTF8Utils::ellipsis(stageName, 6.7f), 36, {131, 70, 36}).at(965, 103).named("title").in(this);
}

void ExerciseNormalHeader::addBar(bool started) {
    putSprite("e_prog_bg.png").at(kBarX, kLineY).in(this);
    bar_ = put(ProgressTimer::createBar("e_prog.png")).at(kBarX, kLineY).named("prog").z(1).in(this);
    if (bar_) bar_->setPercentage(shown_.percent);

    const Vec2 tip{xOfPercent(shown_.percent), kLineY};
    // `started` only decides whether the thumb and its tail are visible at first; after that
    // moveThumb decides by position.
    thumb_ = putSprite("e_thum.png")
                 .at(tip)
                 .visible(started)
                 .named("thum")
                 .z(1)
                 .running(forever(sequence(scaleTo(1.5f, 0.825f), scaleTo(1.5f, 0.75f))))
                 .in(this);
    thumbTail_ = put(ParticleSystem::create("thum_tail.plist"))
                     .at(tip)
                     .scaled(0.11f)
                     .visible(started)
                     .named("thumTail")
                     .z(1)
                     .in(this);
}

void ExerciseNormalHeader::addCounter(int total) {
    current_ = putBitmapText("e_font", "").named("current").in(this);
    showCurrent(shown_.current);
    total_ = putBitmapText("e_font", format("/%d", total))
                 .anchored(anchor::kLeft)
                 .at(kCounterX, kLineY)
                 .named("num")
                 .in(this);
}

void ExerciseNormalHeader::hideCounter() {
    current_->setVisible(false);
    total_->setVisible(false);
}

void ExerciseNormalHeader::addStars(const Json& positions) {
    for (const Json& percent : positions.elements()) {
        // Stars are numbered from 1, so the first slot is lit when the status has at least one
        // star.
        const int number = static_cast<int>(starSlots_.size()) + 1;
        auto* slot = putSprite("e_star_gray.png")
                         .at(xOfPercent(percent.asInt()), 104)
                         .named(format("starBg%d", number))
                         .z(1)
                         .in(this);
        if (!slot) return;
        if (shown_.stars >= number) putSprite("e_star.png").named("star_light").centeredIn(slot);
        starSlots_.push_back(slot);
    }
}

void ExerciseNormalHeader::setStatus(const Json& record) {
    showStatus(statusOf(record));
}

// Works out the changes against shown_, which is why shown_ is assigned last. Assigned earlier, it
// would make every number look unchanged, and neither the bar, the pulse nor a new star would
// play.
void ExerciseNormalHeader::showStatus(const Status& status, float duration) {
    total_->setText(format("/%d", status.total));
    moveBar(status.percent, duration);
    if (status.current != shown_.current) {
        showCurrent(status.current);
        current_->runAction(headerPulse());
    }
    showStars(status.stars);
    shown_ = status;
}

void ExerciseNormalHeader::moveBar(int percent, float duration) {
    if (!bar_ || !thumb_) return;
    // Starts from where the bar and the thumb are now, which may be partway through an earlier
    // move.
    const float from = bar_->getPercentage();
    const float fromX = thumb_->x();
    const int change = static_cast<int>(percent - from);
    const int steps = std::abs(change);

    if (percent != shown_.percent) {
        // The tween runs after this method has returned, so the start values are captured by copy.
        // From 20 to 50 percent the change is 30; at half way `moved` is 15, which puts the bar at
        // 35 and the thumb 56.25 to the right of its start.
        const auto advance = [=, this](float progress) {
            const float moved = std::round(progress * change);
            bar_->setPercentage(from + moved);
            moveThumb(fromX + moved * kThumbStep);
        };
        // An earlier move would go on setting the same bar and thumb, so it is stopped first.
        stopActionByTag(kBarMoveTag);
        // With a negative duration, a change of 30 percent takes 0.3 s.
        runAction(tween(duration < 0 ? 0.01f * steps : duration, advance), kBarMoveTag);
    }
    // One full turn for each percent of change, 0.02 s a turn.
    thumb_->runAction(rotateBy(0.02f * steps, 360.f * steps));
    // Brings the tail to the thumb and sets the visibility of both for the present position, even
    // when no tween was started.
    moveThumb(fromX);
}

// The thumb is hidden near both ends of the bar.
void ExerciseNormalHeader::moveThumb(float x) {
    for (Node* part : {thumb_, thumbTail_}) {
        if (!part) continue;
        part->setX(x);
        part->setVisible(x > 1310 && x < 1625);
    }
}

void ExerciseNormalHeader::showCurrent(int number) {
    current_->setText(std::to_string(number));
    // The text must be set first, since its width decides the position. The number's right edge
    // stays at kCounterX, where the total begins: a number 40 wide is centred at 1180.
    current_->setPosition(kCounterX - current_->width() / 2, kLineY);
}

// Compares each slot with both the new and the shown count. Going from 1 star to 3 leaves slot 1
// alone and explodes stars into slots 2 and 3; going back to 1 empties those two.
void ExerciseNormalHeader::showStars(int stars) {
    int number = 0;
    for (Node* slot : starSlots_) {
        ++number;
        if (number > stars) {
            slot->removeAllChildren();
        } else if (number > shown_.stars) {
            put(AHeadStarExplodeIn::create("e_star.png", "explode.plist"))
                .anchored(anchor::kCenter)
                .named("star_light")
                .centeredIn(slot);
            put(AStarFlash::create(2))
                .at(slot->center() + kStarFlashOffsets[number % 3])
                .scaled(0.5f)
                .named("star_flash")
                .in(slot);
        }
    }
}

}  // namespace qm
