/*
 * Draws a stage's button on the map and plays its changes of state. The name plate hangs from the
 * item itself; button, stars, lock and clovers hang from stateNode_, which resetItem empties and
 * rebuilds from the pupil's record. award and unlock instead compare a new record with the kept
 * fields and animate the difference, so locked_, stars_ and tasks_ must match what is on screen.
 * Clicks, focus and keys pass from the inner button to the item's own callbacks.
 */
#include "navigation/stages/map/StageItem.h"

#include <algorithm>

#include "data/player/rules/StageRules.h"
#include "engine/render/Animate.h"
#include "navigation/stages/map/StagePathTable.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AStarFlash.h"
#include "ui/effects/AStarLight.h"

namespace qm {
namespace {

constexpr int kStarCount = 3;
// Makes the stars and the name plate part of the button's hit area.
constexpr float kExtraTouchHeight = 120;

int starsOf(const Json& me) {
    return std::clamp(me["stars"].asInt(), 0, kStarCount);
}

std::string starName(int index) {
    return format("star%d", index + 1);
}

// Fans the stars out: -25, 0 and 25 for the indexes 0 to 2.
float starRotation(int index) {
    return 25.f * static_cast<float>(index - 1);
}

float plateY(ExerciseType type) {
    if (type == ExerciseType::Hidden) return -28;
    return type == ExerciseType::Timed ? -33 : -22;
}

Vec2 lockPosition(ExerciseType type) {
    switch (type) {
        case ExerciseType::Trap: return {83, 92};
        case ExerciseType::Hidden: return {86, 90};
        case ExerciseType::Timed: return {85, 92};
        default: return {81, 99};
    }
}

// Accepts null, so a caller can pass a child that may not exist. The delay of 0.6 lets the lock's
// burst, due at 0.3, begin first.
void springUp(Node* node) {
    if (node) node->runAction(sequence(delay(0.6f), ease(Ease::ElasticOut, scaleTo(0.4f, 1))));
}

}  // namespace

StageItem::StageItem(const Json& stage)
    : type_(exerciseTypeOf(stage)),
      place_(StagePathTable::placeOf(stage)),
      valid_(stage["valid"].asInt() != 0),
      needClovers_(stage["need_clovers"].asInt()) {
    setSize({170, 120});
    setAnchor(anchor::kCenter);
    addNamePlate(stage);
    stateNode_ = putGroup(size()).anchored(anchor::kCenter).named("menode").centeredIn(this);
    resetItem(stage["me"]);
}

// Type number 2 with the look "locked" gives "s_2_locked.png".
std::string StageItem::frameOf(const char* look) const {
    return format("s_%d_%s.png", static_cast<int>(type_), look);
}

void StageItem::addNamePlate(const Json& stage) {
    auto* plate = putSprite("s_name_bg.png").at(80, plateY(type_)).named("plate").in(this);
    if (!plate) return;
    std::vector<std::string> lines;
    UTF8Utils::divideByWords(lines, format("%d. %s", stage["chapter_no"].asInt(), stage["name"].asString()), 7.2f);
    // A single line is centred. Of a longer name the first two lines are used, the second cut with
    // an ellipsis.
    if (lines.size() == 1) {
        putBoldLabel(lines[0], 32, kNameColor).centeredIn(plate);
        return;
    }
    putBoldLabel(lines[0], 32, kNameColor).at(plate->width() / 2, 54).in(plate);
    putBoldLabel(UTF8Utils::ellipsis(lines[1], 6.5f), 32, kNameColor).at(plate->width() / 2, 22).in(plate);
}

void StageItem::resetItem(const Json& me) {
    stateNode_->removeAllChildren();
    locked_ = me["locked"].asInt();
    stars_ = starsOf(me);
    tasks_ = me["tasks"].asInt();
    // The buttons were children of stateNode_, so these pointers must not outlive its clearing.
    normalButton_ = lockedButton_ = nullptr;

    // A stage that is not valid gets the locked look even when its `locked` is 0.
    if (locked_ == 0 && valid_) {
        const bool showsChest = tasks_ == kAllTasks && type_ != ExerciseType::Timed;
        normalButton_ = showsChest ? addButton("award_normal", "award_pressed") : addButton("normal", "pressed");
        addStars(stars_);
        // The pulse ran on the button that was just replaced, so a marked stage needs a new one.
        if (marked_) pulse();
    } else {
        lockedButton_ = addButton("locked", "locked");
        addLock();
        if (type_ == ExerciseType::Hidden) addClovers(me["clovers"].asInt());
    }
}

VButton* StageItem::addButton(const char* normalLook, const char* pressedLook) {
    auto* button =
        putButton(frameOf(normalLook), frameOf(pressedLook), "", [this] { triggerClick(); }).centeredIn(stateNode_);
    button->setSize({button->width(), button->height() + kExtraTouchHeight});
    button->focusCallback = [this] { triggerFocus(); };
    button->keyPressCallback = [this](int key) { return triggerKeyPress(key); };
    return button;
}

// x is 30, 80 and 130, and the middle star stands 12 higher than its neighbours; a timed stage
// lifts all three by 10.
Vec2 StageItem::starPosition(int index) const {
    const float lift = type_ == ExerciseType::Timed ? 10 : 0;
    return {30 + 50.f * static_cast<float>(index), (index == 1 ? 145 : 133) + lift};
}

void StageItem::addStars(int lit) {
    for (int index = 0; index < kStarCount; ++index) {
        putSprite(index < lit ? "s_star.png" : "s_star_gray.png")
            .at(starPosition(index))
            .rotated(starRotation(index))
            .named(starName(index))
            .in(stateNode_);
    }
}

void StageItem::addLock() {
    // A valid hidden stage shows its clover count in place of a lock.
    if (valid_ && type_ == ExerciseType::Hidden) return;
    putSprite(valid_ ? "s_lock.png" : "s_time_lock.png").at(lockPosition(type_)).in(lockedButton_);
}

void StageItem::addClovers(int count) {
    auto* plate = putSprite("s_clover_bg.png").at(82, 70).named("clover").in(stateNode_);
    if (!plate) return;
    const float y = plate->height() / 2;
    putSprite("s_clover.png").at(26, y).scaled(0.8f).named("cloverSprite").in(plate);
    putLabel(format("%d", count), 28).anchored(anchor::kLeft).at(48, y).named("cloverLable").in(plate);
    putLabel(format("/%d", needClovers_), 28).anchored(anchor::kLeft).at(66, y).in(plate);
}

void StageItem::comeIn(float wait) {
    stateNode_->setScale(0);
    stateNode_->runAction(sequence(delay(wait), ease(Ease::BounceOut, scaleTo(0.6f, 1))));
}

void StageItem::mark() {
    // The twinkles are children of the item and survive resetItem, so a second call must not add
    // them again.
    if (std::exchange(marked_, true)) return;
    pulse();
    for (const AStarFlash::Params& twinkle :
         {AStarFlash::Params{{65, 80}, 1, 2, 3}, {{105, 40}, 1, 1, 2}, {{105, 80}, 2, 2, 3}, {{65, 40}, 2, 1, 2}}) {
        put(AStarFlash::createWithParam(twinkle)).z(1).in(this);
    }
}

void StageItem::pulse() {
    // A locked stage has no button to pulse; marked_ stays set, and unlock or resetItem starts the
    // pulse later.
    if (!normalButton_) return;
    // To fixed sizes, so that it cannot drift when it overlaps the spring of an unlock.
    const auto beat = sequence(scaleTo(0.2f, 1.1f), scaleTo(0.2f, 1));
    normalButton_->setScale(1);
    normalButton_->runAction(forever(sequence(repeat(beat, 2), delay(1.5f))));
}

void StageItem::award(const Json& me) {
    const int tasks = me["tasks"].asInt();
    // The award sprite pops up at the change to all goals done, and not again for a repeated
    // record.
    if (std::exchange(tasks_, tasks) != kAllTasks && tasks == kAllTasks) {
        putSprite(frameOf("award"))
            .at(85, 58)
            .scaled(0)
            .named("award")
            .running(sequence(scaleTo(0.2f, 1.4f), ease(Ease::ElasticOut, scaleTo(0.5f, 1))))
            .in(stateNode_);
    }
    // From 1 star to 3, index 1 lights without delay and index 2 after 0.5. stars_ is raised here
    // and not in lightStar, so another call in the meantime does not light the same star twice.
    for (float wait = 0; stars_ < starsOf(me); wait += 0.5f) {
        const int index = stars_++;
        scheduleOnce(std::to_string(index + 1), wait, [this, index] { lightStar(index); });
    }
}

void StageItem::lightStar(int index) {
    // Covers the grey star that addStars placed, so position and rotation must match it.
    put(AStarLight::create("s_star.png", "explode.plist", true))
        .at(starPosition(index))
        .rotated(starRotation(index))
        .in(stateNode_);
    AudioManager::getInstance()->playEffect(format("star_combo%d.mp3", index + 1));
}

// Changes the nodes in place and does not rebuild them, so the locked button can fade out before
// the normal one springs up. An unchanged `locked` plays nothing.
void StageItem::unlock(const Json& me) {
    const int locked = me["locked"].asInt();
    if (std::exchange(locked_, locked) == locked) return;

    if (auto* clovers = stateNode_->child("clover")) clovers->setVisible(false);
    if (lockedButton_) lockedButton_->runAction(sequence(parallel(scaleTo(0.3f, 2), fadeOut(0.3f)), hide()));
    if (!normalButton_) {
        normalButton_ = addButton("normal", "pressed");
        normalButton_->setScale(0);
    }
    springUp(normalButton_);

    // addStars adds the three together, so the first one answers for all. Stars already shown keep
    // their scale; new ones start from 0.
    const bool hadStars = stateNode_->child(starName(0)) != nullptr;
    if (!hadStars) addStars(stars_ = starsOf(me));
    for (int index = 0; index < kStarCount; ++index) {
        auto* star = stateNode_->child(starName(index));
        if (star && !hadStars) star->setScale(0);
        springUp(star);
    }

    // Falls at the end of the locked button's fade of 0.3. The key "4" stays clear of "1" to "3",
    // which award uses for the stars.
    scheduleOnce("4", 0.3f, [this] { burstLock(); });
    if (marked_) scheduleOnce("markDelay", 0.3f, [this] { pulse(); });
}

void StageItem::burstLock() {
    const bool plain = type_ == ExerciseType::Normal;
    putBurst("explode.plist", {.particles = 300, .speed = 300, .life = 0.6f})
        .scaled(plain ? 0.3f : 0.5f)
        .centeredIn(this);
    if (!plain)
        putSprite("boss6.png").scaled(2.5f).running(sequence(rotateBy(0.6f, 90), removeSelf())).centeredIn(this);
    // Five frames of 0.12 last 0.6, as long as the fade.
    putFrameFlash(plain ? "normal%d.png" : "boss%d.png", 1, 5, 0.12f)
        .scaled(plain ? 2 : 3.5f)
        .running(fadeOut(0.6f))
        .centeredIn(this);
}

void StageItem::triggerClick() {
    // Keeps the item alive during the callback, which may remove it from the map and drop the last
    // other reference.
    const RefPtr<StageItem> self(this);
    if (clickCallback) clickCallback();
}

void StageItem::triggerFocus() {
    const RefPtr<StageItem> self(this);
    if (focusCallback) focusCallback();
}

bool StageItem::triggerKeyPress(int key) {
    return keyPressCallback && keyPressCallback(key);
}

}  // namespace qm
