/*
 * Shows the outcome of an exercise in a panel over the scene that ran it. willEnter takes the
 * record from Player, lays out the panel and starts play, whose timed steps light the stars,
 * celebrate and roll up the amounts. A separate timer on the explain button reveals the buttons.
 * On resume the waits drop to zero, the buttons stand ready and the check-in is not offered. After
 * a pass the check-in may take the redo button's place, until a settled "share_callback" gives it
 * back.
 */
#include "exercise/stage/ExerciseResultFragment.h"

#include "data/player/rules/StageRules.h"
#include "exercise/common/ExplainPanel.h"
#include "exercise/common/ResultParts.h"
#include "exercise/stage/CheckInShare.h"
#include "exercise/stage/ExerciseScene.h"
#include "exercise/stage/ResultTaskRow.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/ARollTo.h"
#include "ui/effects/AStarFlash.h"
#include "ui/effects/AStarLight.h"

namespace qm {
namespace {

struct StarPlace {
    Vec2 position;
    float scale;
    float rotation;
};

constexpr StarPlace kStarPlaces[] = {{{380, 790}, 0.8f, -10}, {{598, 845}, 1, 0}, {{815, 790}, 0.8f, 10}};
constexpr float kSecondsPerStar = 0.7f;
// Where the rays and the bursts come from.
constexpr Vec2 kHeart{600, 630};

// The places of the buttons, which appear from left to right.
constexpr Vec2 kLeftButton{180, 95}, kMiddleButton{600, 95}, kRightButton{1015, 95};
constexpr float kMiddleDelay = 0.2f;
constexpr float kRightDelay = 0.4f;

// Grey and won stars share this placement, so a won star lies exactly over its grey one.
template <class T>
Placement<T> asStar(Placement<T> star, const StarPlace& place) {
    return star.anchored(anchor::kCenter).at(place.position).scaled(place.scale).rotated(place.rotation);
}

}  // namespace

void ExerciseResultFragment::willEnter() {
    record_ = Player::me()->getExercise();
    // The clamp matters because lightStar uses the star number as an index into the three
    // kStarPlaces.
    stars_ = std::clamp(record_["stars"].asInt(), 0, 3);
    resume_ = intent["resume"].asInt() >= 1;

    putVeil(kDimmed).named("background").in(root);
    swallowTouches(root);
    container_ =
        putGroup({1200, 1000}).anchored(anchor::kCenter).at(screenCenter()).scaled(0).named("container").in(root);
    addBanner();
    addFigures();
    addGemBadge();
    addTasks();
    addButtons();
    if (isSuccess()) addTwinkles(container_, container_->center());

    VMessage::getInstance()->addListener(
        "share_callback", [this](const Json& result) { return onShareResult(result); }, this);
    // Comes last, because its steps use the badge, the task rows and the labels created above.
    play(resume_);
}

void ExerciseResultFragment::addBanner() {
    for (const StarPlace& place : kStarPlaces) asStar(putSprite("ep_success_star_grey.png"), place).z(4).in(container_);
    putSprite(isSuccess() ? "ep_success_banner.png" : "ep_fail_banner.png").at(600, 542).z(4).in(container_);
    putSprite(isSuccess() ? "ep_success_label.png" : "ep_fail_label.png")
        .at(600, 638)
        .named(isSuccess() ? "passed" : "failed")
        .z(4)
        .in(container_);
}

void ExerciseResultFragment::addFigures() {
    addRateAndTime(container_, {390, 500}, format("%d%%", record_["correct_rate"].asInt()),
                   record_["duration"].asInt());
    putSprite("ep_result_coins.png").at(455, 425).z(4).in(container_);
    putResultAmount(0).at(465, 410).named("coins").z(4).in(container_);
    putSprite("ep_result_exp.png").at(700, 425).z(4).in(container_);
    putResultAmount(0).at(708, 410).named("experiences").z(4).in(container_);
}

void ExerciseResultFragment::addGemBadge() {
    gemBadge_ = putGroup({150, 150})
                    .anchored(anchor::kCenter)
                    .at(-50, 850)
                    .rotated(-15)
                    .scaled(0)
                    .named("gemNode")
                    .z(4)
                    .in(container_);
    const char* caption = stars_ == 1   ? "ep_result_one_star.png"
                          : stars_ == 2 ? "ep_result_two_star.png"
                                        : "ep_result_three_star.png";
    putSprite("ep_result_bean_bg.png").at(100, 0).in(gemBadge_);
    // Has its own zero scale inside the badge, so it can pop up with the amounts, 0.9 seconds
    // after the badge.
    putSprite(caption).at(100, 10).scaled(0).named("successLabel").in(gemBadge_);
    putSprite("ep_result_beans.png").at(54, -50).in(gemBadge_);
    for (const Vec2 at : {Vec2{0, 30}, Vec2{200, 30}, Vec2{120, 0}}) put(AStarFlash::create(1)).at(at).in(gemBadge_);
    putResultFigure("*0").at(132, -55).named("gems").in(gemBadge_);
}

void ExerciseResultFragment::addTasks() {
    taskRows_.clear();
    const Json& stage = Player::me()->getStage(record_["stage_id"].asInt());
    if (!stage.has("task")) return;

    putSprite("ep_banner_line.png").at(600, 220).z(3).in(container_);
    for (int i = 0; i < 3; ++i) {
        const float x = 290 + 310 * i;
        putSprite("ep_success_panel_bottom.png").at(x, 80).z(3).in(container_);
        // A stage with fewer than three tasks keeps the empty panel but gets no row, so taskRows_
        // can be shorter than three.
        if (i >= std::ssize(stage["task"].elements())) continue;
        // The tick follows the tasks stored with the stage, not those in record_.
        const bool done = stage["me"]["tasks"].asInt() & taskBit(i);
        taskRows_.push_back(
            put(makeRef<ResultTaskRow>(stage["task"][i], done, i, resume_)).at(x, 30).z(4).in(container_));
    }
}

void ExerciseResultFragment::addButtons() {
    buttons_ = putGroup({1200, 190}).anchored(anchor::kCenter).at(600, 295).named("btnNode").z(4).in(container_);
    const auto add = [this](const char* stem, const char* buttonName, Vec2 at, OnClick onClick) {
        // Buttons start at zero scale and wait for revealButtons. On resume that is never
        // scheduled, so they must be full size from the start.
        return putButton(stem, std::move(onClick)).at(at).scaled(resume_ ? 1 : 0).named(buttonName).in(buttons_);
    };
    const auto again = [this] { redo(); };
    const auto leave = [this] { getParentScene()->finish(); };

    explainButton_ = add("e_explain", "explain", kLeftButton, [this] { explain(); });
    // Passing puts redo in the middle and the way on at the right. Failing swaps them, so that
    // redo takes the right end; revealButtons swaps the delays to match.
    redoButton_ =
        isSuccess() ? add("e_redo", "redo", kMiddleButton, again) : add("e_fail_redo", "redo", kRightButton, again);
    leaveButton_ =
        isSuccess() ? add("e_next", "next", kRightButton, leave) : add("e_back", "leave", kMiddleButton, leave);
    // With three stars this fires at 3 * 0.7 + 1.2 = 3.3 seconds, one second after the celebration
    // starts and before the gem badge comes at 4.1.
    if (!resume_) explainButton_->runAction(after(stars_ * kSecondsPerStar + 1.2f, [this] { revealButtons(); }));
}

void ExerciseResultFragment::play(bool resume) {
    std::vector<ActionPtr> steps;
    const auto then = [&](float wait, std::function<void()> step) {
        steps.push_back(after(resume ? 0 : wait, std::move(step)));
    };
    for (int i = 0; i < stars_; ++i) then(kSecondsPerStar, [=, this] { lightStar(i, resume); });
    then(0.2f, [=, this] { startCelebration(resume); });
    then(1.8f, [this] { showGemBadge(); });
    then(0.9f, [=, this] { showAmounts(resume); });

    container_->runAction(ease(Ease::BounceOut, scaleTo(0.3f, 1)));
    container_->runAction(sequence(std::move(steps)));
}

void ExerciseResultFragment::lightStar(int index, bool resume) {
    asStar(put(AStarLight::create("ep_success_star.png", "explode.plist", !resume)), kStarPlaces[index])
        .named("won_star")
        .z(5)
        .in(container_);
    // The sounds are numbered from 1, so the star at index 0 plays star_combo1.mp3.
    if (!resume) AudioManager::getInstance()->playEffect(format("star_combo%d.mp3", index + 1));
}

void ExerciseResultFragment::startCelebration(bool resume) {
    // Fireworks and rays belong to the standing picture and appear on resume too; what follows the
    // return is played only once, after a fresh result.
    if (isSuccess()) container_->schedule("203", 3.5f, [this] { putFirework().at(kHeart).z(2).in(container_); });
    addRays(container_, kHeart, isSuccess(), 8);
    if (resume) return;
    // The marks pop 0.2 seconds apart. On resume the rows were built with their marks already
    // showing.
    for (int i = 0; i < std::ssize(taskRows_); ++i) taskRows_[i]->popMark(0.2f * i);
    celebrate(container_, kHeart, isSuccess(), record_["coins"].asInt());
}

void ExerciseResultFragment::showGemBadge() {
    // Without gems the badge stays at zero scale, which also hides the caption and the gem amount
    // that showAmounts animates inside it.
    if (record_["gems"].asInt() == 0) return;
    gemBadge_->runAction(sequence(scaleTo(0.2f, 1.4f), ease(Ease::ElasticOut, scaleTo(0.6f, 1))));
}

void ExerciseResultFragment::showAmounts(bool resume) {
    if (auto* caption = gemBadge_->child("successLabel")) {
        caption->runAction(resume ? scaleTo(0, 1)
                                  : sequence(scaleTo(0.2f, 1.4f), ease(Ease::BounceOut, scaleTo(0.5f, 1))));
    }
    // Each word is both a key of the record and the name given to a label in addFigures or
    // addGemBadge, so the two must be changed together.
    for (const char* kind : {"coins", "gems", "experiences"}) {
        if (auto* label = container_->find(kind))
            label->runAction(ARollTo::create(resume ? 0 : 1.5f, 0, record_[kind].asInt(), "*"));
    }
}

void ExerciseResultFragment::revealButtons() {
    // Offered only after a pass, when the redo button stands in the middle place that the check-in
    // button takes over.
    if (isSuccess() && check_in::isOpen()) offerCheckIn();
    explainButton_->runAction(revealButton(0, 0.4f));
    // Redo grows to full size even while the check-in hides it, so onShareResult only has to make
    // it visible.
    redoButton_->runAction(revealButton(isSuccess() ? kMiddleDelay : kRightDelay, 0.2f));
    leaveButton_->runAction(revealButton(isSuccess() ? kRightDelay : kMiddleDelay, 0));
}

// In the redo button's place, until it has been shared.
void ExerciseResultFragment::offerCheckIn() {
    redoButton_->setVisible(false);
    auto* button = putTextButton("打卡到微信", "bmf", check_in::share)
                       .at(kMiddleButton)
                       .scaled(0)
                       .named("share_task")
                       .running(revealButton(kMiddleDelay, 0.4f))
                       .in(buttons_);
    // The gem bubble sits on the button's right end, so its caption moves left and narrows to keep clear of it.
    for (Node* face : {button->getNormalNode(), button->getPressedNode()}) {
        // A face may be null or have no "word" child; either is left alone.
        if (Node* word = face ? face->child("word") : nullptr) {
            word->setPosition(word->position() - Vec2{35, 0});
            word->setScale(word->scaleX() * 0.88f);
        }
    }
    auto* bubble = putSprite("m_bubble.png").at(370, 113).scaled(0.8f).named("gem_bubble").in(button);
    putSprite("g_gem.png").at(66, 69).z(-2).in(bubble);
    putBitmapText("ts_gemfont", format("+%d", check_in::gems())).at(98, 100).scaled(0.7f).in(bubble);
    addStamp();
}

void ExerciseResultFragment::addStamp() {
    // Runs between the two scalings. The stamp fades in while shrinking from 2 to 0.36, bursts as
    // it lands, then springs back to 0.4.
    const auto burst = callWithTarget([](Node* stamp) {
        putBurst("explode.plist", {.particles = 600, .speed = 600, .life = 0.2f}).scaled(2).centeredIn(stamp);
    });
    putSprite("ep_task_complete.png")
        .at(1008, 676)
        .scaled(2)
        .opacity(0)
        .z(100)
        .running(sequence(parallel(fadeIn(0.2f), scaleTo(0.2f, 0.36f)), burst, scaleTo(0.2f, 0.4f)))
        .in(container_);
}

bool ExerciseResultFragment::onShareResult(const Json& result) {
    // Results of other shares are reported as not handled. One with this tag counts as handled
    // even if it failed, and then the share button stays for another try.
    if (result["tag"] != check_in::kShareTag) return false;
    if (check_in::settle(this, result)) {
        redoButton_->setVisible(true);
        if (auto* shareButton = buttons_->child("share_task")) shareButton->setVisible(false);
    }
    return true;
}

void ExerciseResultFragment::explain() {
    const Json& stage = Player::me()->getStage(record_["stage_id"].asInt());
    trackEvent("cr_explain", {{"id", stage["id"].asInt()}, {"stage_name", stage["name"].asString()}});
    openPanel<ExplainPanel>({{"data", record_}, {"from", "exercise"}});
}

void ExerciseResultFragment::redo() {
    // The new scene needs the same "from", since ExerciseScene builds the tag of its record from
    // it.
    openScene<ExerciseScene>({{"stage_id", intent["stage_id"]}, {"from", intent["from"]}}, START_REPLACE);
}

}  // namespace qm
