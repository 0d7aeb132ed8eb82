/*
 * Lays the result over the finished training and plays it as one timed sequence. willEnter first
 * reads Player's record into the flags and award_, because the builders and play depend on them.
 * The icons that will fly are built hidden and named, and fly finds them again by those names.
 * With resume set, the sequence runs without its delays, the celebration and the closing fireworks
 * over the prizes.
 */
#include "exercise/review/TrainResultFragment.h"

#include "exercise/common/ExplainPanel.h"
#include "exercise/common/ResultParts.h"
#include "exercise/review/TrainAwardBox.h"
#include "exercise/review/TrainScene.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/ARollTo.h"

namespace qm {

// Coins or experience: an icon with its amount, and a second icon that flies to it from the box.
struct TrainResultFragment::Prize {
    const char* icon;
    // These two are node names: addAward gives them and fly looks them up, so both must use the
    // same Prize.
    const char* amountName;
    const char* flyerName;
    float x;

    // Worked out on each call, so that the static prizes need no screen height while they are
    // initialised.
    Vec2 place() const { return {x, middleY() - 175}; }

    static const Prize kCoins;
    static const Prize kExperience;
};

const TrainResultFragment::Prize TrainResultFragment::Prize::kCoins{"ep_result_coins.png", "coins", "coinPicFly", 760};
const TrainResultFragment::Prize TrainResultFragment::Prize::kExperience{"ep_result_exp.png", "experiences",
                                                                         "expPicFly", 1060};

namespace {

constexpr int kContentZ = 4;

// Where the rays and the fireworks come from.
Vec2 lightSource() {
    return {kMiddleX, middleY() + 130};
}

// A single right answer already counts as success, and a rate of 100 turns it into perfect.
const char* verdictFrame(const Json& record) {
    if (record["corrects"].asInt() < 1) return "trp_fail_label.png";
    return record["correct_rate"].asInt() == 100 ? "trp_perfect_label.png" : "trp_success_label.png";
}

// The burst is a child of the flyer, so it travels along and goes when the flyer removes itself.
// Its 0.4 seconds match the last stretch of the flight in fly.
void addTrail(Node* flyer) {
    if (auto* trail = putBurst("thum_tail.plist", {.particles = 20}).scaled(0.4f).at(0, 80).in(flyer)) {
        trail->setDuration(0.4f);
        trail->setGravity({300, 440});
    }
}

}  // namespace

void TrainResultFragment::willEnter() {
    const Json& record = Player::me()->getTrain();
    resume_ = intent["resume"].asInt() > 0;
    success_ = record["corrects"].asInt() > 0;
    wonBox_ = record["box"].asInt() == 1;
    // Stays empty without a box, so that handOutAward and burstOver find no amounts to show.
    award_ = wonBox_ ? Reward::of(record["box_award"]) : Reward{};

    putVeil(kDimmed).in(root);
    container_ = put(Layer::create()).named("container").in(root);
    addVerdict(record);
    addAward();
    addButtons(record["corrects"].asInt() == record["total_no"].asInt());

    play(resume_);
    if (resume_) return;
    container_->setScale(0);
    container_->runAction(ease(Ease::BounceOut, scaleTo(0.3f, 1)));
}

void TrainResultFragment::addVerdict(const Json& record) {
    const auto add = [this](const char* frame, float height) {
        putSprite(frame).at(kMiddleX, middleY() + height).named(frame).z(kContentZ).in(container_);
    };
    add(success_ ? "trp_success_logo.png" : "trp_fail_logo.png", 210);
    add(success_ ? "ep_success_banner.png" : "ep_fail_banner.png", -58);
    add(verdictFrame(record), 40);
    addRateAndTime(container_, {750, middleY() - 100}, format("%d%%", record["correct_rate"].asInt()),
                   record["duration"].asInt());
}

void TrainResultFragment::addAward() {
    // Made even when no box was won, because play calls shakeOpen and burst on it either way. It
    // then stays hidden, as appear is left out.
    box_ =
        put(TrainAwardBox::create(award_.gems)).at(460, middleY() + 350).named("gemNode").z(kContentZ).in(container_);
    if (!wonBox_) return;
    for (const Prize& prize : {Prize::kCoins, Prize::kExperience}) {
        putSprite(prize.icon).at(prize.place()).z(kContentZ).in(container_);
        putResultAmount(0).at(prize.place() + Vec2{40, -15}).named(prize.amountName).z(kContentZ).in(container_);
        putSprite(prize.icon).at(480, middleY() + 340).hidden().named(prize.flyerName).z(kContentZ).in(container_);
    }
}

void TrainResultFragment::addButtons(bool perfect) {
    auto* row = putGroup({kScreenWidth, 190})
                    .anchored(anchor::kCenter)
                    .at(kMiddleX, middleY() - 330)
                    .named("btnNode")
                    .z(kContentZ)
                    .in(container_);
    const auto leave = [this] { getParentScene()->finish(); };
    // The single button waits 4.3 seconds, until just after the award is handed out at 4.0.
    if (perfect) return addButton(row, "trp_finish", kMiddleX, 4.3f, leave);

    addButton(row, "e_explain", 520, 2.3f, [] {
        openPanel<ExplainPanel>({{"data", Player::me()->getTrain()}, {"from", "train"}});
    });
    addButton(row, "e_back", kMiddleX, 2.5f, leave);
    addButton(row, "trp_again", 1400, 2.7f, [this] {
        openScene<TrainScene>({{"category_id", intent["category_id"]}}, START_REPLACE);
    });
}

void TrainResultFragment::addButton(Node* row, const char* stem, float x, float wait, std::function<void()> onClick) {
    auto* button = putButton(stem, std::move(onClick)).at(x, 95).in(row);
    if (resume_) return;
    button->setScale(0);
    button->runAction(revealButton(wait, 0, {1.1f, 0.9f}));
}

void TrainResultFragment::play(bool resume) {
    // Gives null for a step to be left out. sequence has to skip nulls, since a box not won and a
    // burst for an amount of 0 leave them too.
    const auto live = [resume](ActionPtr step) { return resume ? nullptr : step; };
    if (success_) {
        addTwinkles(container_, screenCenter());
        startFireworks();
    }
    // Without resume, the rays and the celebration come at 0.2 seconds, the box appears at 2.2,
    // shakes at 3.4 and bursts at 3.7, and the award goes out at 4.0. With resume, the rays, the
    // box steps and the award follow straight after one another.
    container_->runAction(sequence({
        live(delay(0.2f)),
        call([this] { addRays(container_, lightSource(), success_, 8); }),
        live(call([this] { celebrate(container_, lightSource(), success_, award_.coins); })),
        live(delay(2)),
        wonBox_ ? call([this] { box_->appear(); }) : nullptr,
        live(delay(1.2f)),
        call([this] { box_->shakeOpen(); }),
        live(delay(0.3f)),
        call([this] { box_->burst(); }),
        live(delay(0.3f)),
        call([this] { handOutAward(); }),
        live(sequence(delay(0.6f), burstOver(Prize::kCoins, award_.coins),
                      burstOver(Prize::kExperience, award_.experiences))),
    }));
}

// Both schedules repeat: a firework after 0.2 seconds and then every 3.5, sparks from the box
// after 4 and then every 3. The sparks are children of the box, so they stay unseen while it is
// hidden.
void TrainResultFragment::startFireworks() {
    container_->schedule("203", {.interval = 3.5f, .delay = 0.2f},
                         [this] { putFirework().at(lightSource()).z(2).in(container_); });
    container_->schedule("boxExplodeForever", {.interval = 3, .delay = 4}, [this] { box_->sparkle(); });
}

void TrainResultFragment::handOutAward() {
    if (award_.coins > 0) fly(Prize::kCoins, award_.coins, 0);
    if (award_.gems > 0) box_->showGems();
    // Experience follows 0.3 seconds after the coins, or starts at once if there are none.
    if (award_.experiences > 0) fly(Prize::kExperience, award_.experiences, award_.coins > 0 ? 0.3f : 0);
}

void TrainResultFragment::fly(const Prize& prize, int amount, float wait) {
    if (Node* flyer = container_->child(prize.flyerName)) {
        flyer->runAction(sequence(delay(wait), show(),
                                  parallel(moveBy(0.5f, {100, 0}), ease(Ease::SineOut, moveBy(0.5f, {0, 200}))),
                                  callWithTarget(addTrail), ease(Ease::SineIn, moveTo(0.4f, prize.place())),
                                  parallel(scaleTo(0.5f, 3), fadeOut(0.5f)), removeSelf()));
    }
    if (Node* figure = container_->child(prize.amountName)) {
        // The 0.9 is the flyer's 0.5 seconds of rising plus 0.4 of diving, so the figure starts to
        // roll up from 0 as the icon lands.
        figure->runAction(sequence(delay(wait + 0.9f), ARollTo::create(1.5f, 0, amount, "*")));
    }
}

ActionPtr TrainResultFragment::burstOver(const Prize& prize, int amount) {
    if (amount <= 0) return nullptr;
    return after(0.3f, [this, place = prize.place()] { putFirework().scaled(1).at(place).z(2).in(container_); });
}

}  // namespace qm
