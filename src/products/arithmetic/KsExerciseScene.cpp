/*
 * Plays a round of questions against an optional clock. `willLoad` obtains a round if the intent
 * asks for one, `willEnter` builds the screen, and each answer then goes through `onSubmit` to the
 * next question or to the result card. The round itself lives in Player and is read again after
 * each change; the scene keeps just the totals its gauges have shown. A round can end by an answer
 * or on a tick of the timer, and both ways lead to `onEnd`.
 */
#include "products/arithmetic/KsExerciseScene.h"

#include <algorithm>

#include "exercise/common/QuestDebugNode.h"
#include "exercise/common/QuestionView.h"
#include "products/arithmetic/AdventureParts.h"
#include "products/arithmetic/AdventureRules.h"
#include "products/arithmetic/AnswerMark.h"
#include "products/arithmetic/KsExerciseResultFragment.h"
#include "products/arithmetic/KsStartPanel.h"
#include "question/Judging.h"
#include "question/Parser.h"
#include "question/Question.h"
#include "question/keyboards/KeyboardManager.h"
#include "question/keyboards/KsKeyboard.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/ARollTo.h"

namespace qm {

using namespace adventure;

namespace {

// `comboSound` gives the same file for longer runs, so loading up to here covers them all.
constexpr int kLongestComboSounded = 10;
// Where the question's number ends and the total begins.
constexpr float kCounterX = 550;

const Json& currentRound() {
    return Player::me()->getKsExercise();
}

bool isRoundOver() {
    return currentRound()["completed"].asInt() > 0;
}

float headerY() {
    return screenHeight() - 60;
}

RefPtr<object::Parser> largeYellowType(float textWidth) {
    const auto parser = object::Parser::create(kBoldFont, "Symbola.ttf", 96, {254, 252, 0}, textWidth);
    parser->blankMinWidth = 2;
    return parser;
}

constexpr QuestionView::Layout kQuestionLayout{.size = {1700, 720},
                                               .textWidth = 1100,
                                               .inset = {50, 10},
                                               .tallestShort = 720,
                                               .shortHeight = 720,
                                               .makeParser = largeYellowType};

// A row of five that leaves the question for the header, one after another.
void flyToGauge(Node* screen, const char* frame, float firstX, const Node* icon) {
    // `screen` must be the icon's parent, as the icon's position is used as the target without
    // conversion.
    if (!icon) return;
    // The five start 0.05 seconds apart and stay hidden until their turn. Each flies for 0.2
    // seconds, then swells, shrinks and fades for 0.3, so the last is gone after 0.7.
    for (int i = 0; i < 5; ++i) {
        putSprite(frame)
            .at(firstX + 50 * i, middleY() + 240)
            .opacity(100)
            .hidden()
            .running(sequence(delay(0.05f * i), show(), parallel(moveTo(0.2f, icon->position()), fadeIn(0.2f)),
                              parallel(sequence(scaleTo(0.1f, 1.2f), scaleTo(0.2f, 0.5f)), fadeOut(0.3f)),
                              removeSelf()))
            .in(screen);
    }
}

}  // namespace

void KsExerciseScene::willLoad() {
    for (int run = 3; run <= kLongestComboSounded; ++run) AudioManager::getInstance()->addEffect(comboSound(run));
    logPageView(format("/Quillmoor/ks_exercise.shtml?product=%d&stage_id=%d", intent["product_id"].asInt(),
                       intent["stage_id"].asInt()));
    // Comes before the request, so that no energy is spent on a round that may not be played.
    if (finishAtDailyLimit(this)) return;

    addDependSheet("kousuan");
    if (auto* sky = putSprite("e_bg_sky.png").at(screenCenter()).in(root)) sky->setScaleX(3000 / sky->width());
    // Without the flag, the round the player already has is shown.
    if (intent["reload_exercise"].asInt() <= 0) return;

    // Cleared before the request, so that loading again with this intent does not pay for another
    // round.
    setIntent("reload_exercise", 0);
    setLoading(LoadingPanel::create(false, true, true));
    requestRound(this, [this, endTask = pendingTask(this)](bool ok, const std::string& message, const Json&) {
        // A failed request is reported through `endTask`. A round that cannot be built is not,
        // because `buildRound` has then already closed the screen with its own error.
        if (!ok || buildRound(this)) endTask(ok, message);
    });
}

void KsExerciseScene::willEnter() {
    // Lets `willExit` tell a screen that was really shown from one closed while loading, which has
    // no round to finish and no visit to log.
    entered_ = true;
    // Matches the "0" that the new gauges start with.
    shownCoins_ = shownExperiences_ = 0;
    trackIn(this, "ks_exercise_in",
            {{"id", intent["stage_id"].asInt()}, {"ks_name", currentRound()["stage_name"].asString()}});

    addLandscape(root);
    putNineSlice("ks_gray_bg.png", 1150, 720).anchored(anchor::kTop).opacity(130).at(630, middleY() + 340).in(root);
    questionArea_ = putGroup().at(33, middleY() - 380).in(root);
    addHeader();
    idAid_ = put(QuestDebugNode::create(QuestDebugNode::Reveal::AfterStillness, false)).in(root);
    auto* keypad = put(KsKeyboard::create()).at(1515, middleY() - 25).in(root);
    KeyboardManager::getInstance()->regKeyboard(keypad, KeyboardType::Screen);

    // Needs the number, the question area and the id aid, which are all made above.
    renderQuestion();
    onBegin();
}

void KsExerciseScene::willExit() {
    // Stands before the early return, so the keyboard is released on every exit and not just on
    // the final one.
    KeyboardManager::getInstance()->unregKeyboard(KeyboardType::Screen);
    if (!entered_ || !isLeaving()) return;

    // Leaving in the middle of a round finishes it here.
    if (!isRoundOver()) {
        Player::me()->finishKsExercise();
        // A pupil who turns back at once is not told on the way out that the adventure goes on.
        const int cost = Player::me()->getKsEnergy()["round_cost"].asInt();
        // The toast is named by its wording, so the line is built again with the same cost.
        VDirector::getInstance()->withdrawToast(KsStartPanel::spendingLine(cost));
    }
    const Json& round = currentRound();
    const RoundRates rates = ratesOf(round);
    trackOut(this, "ks_exercise_out",
             {{"id", intent["stage_id"].asInt()},
              {"ks_name", round["stage_name"].asString()},
              {"time", secondsSinceIn(this)},
              {"action", isRoundOver() ? "finished" : "close"},
              {"questions", round["total_no"].asInt()},
              {"dones_rate", rates.dones},
              {"corrects_rate", rates.corrects}});
}

void KsExerciseScene::addHeader() {
    const Json& round = currentRound();
    putBackButton(this).at(1827, screenHeight() - 65).in(root);
    putSprite("ks_t_banner.png").at(230, screenHeight() - 65).in(root);
    putBoldLabel(UTF8Utils::ellipsis(round["stage_name"].view(), 9), 32).at(230, screenHeight() - 57).in(root);

    // Left empty for `renderQuestion`, which sets the text and places it by its width.
    number_ = putBitmapDigits("ks_tfont", "").named("current").in(root);
    putBitmapDigits("ks_tfont", format("/%d", round["total_no"].asInt()))
        .anchored(anchor::kLeft)
        .at(kCounterX, headerY())
        .named("num")
        .in(root);

    // A round without a limit has no clock: the gauge stays empty, and `resetTime` does nothing.
    clock_ = round["time_limit"].asInt() > 0 ? addGauge("ks_e_clock.png", "time", 860) : Gauge{};
    coins_ = addGauge("g_coin.png", "coin", 1160);
    experiences_ = addGauge("g_exp.png", "exp", 1460);
}

KsExerciseScene::Gauge KsExerciseScene::addGauge(const char* icon, const std::string& gaugeName, float x) {
    putSprite("ks_valuebg.png").at(x, headerY()).in(root);
    return {putSprite(icon).at(x - 100, headerY()).named(gaugeName + "_sp").in(root),
            putLabel("0", 42).at(x + 20, headerY()).named(gaugeName + "_label").in(root)};
}

void KsExerciseScene::renderQuestion() {
    const int no = currentRound()["current_no"].asInt();
    // `current_no` counts from 1, so question 1 is at index 0. If there is no such record, the
    // screen is left as it is.
    const Json& record = currentRound()["questions"][no - 1];
    if (record.isNull()) return;

    number_->setText(std::to_string(no));
    // Keeps the right edge at `kCounterX`, where the total begins, however many digits there are:
    // a number 60 wide is centred at 520. The text must be set first, as the width depends on it.
    number_->setPosition(kCounterX - number_->width() / 2, headerY());
    number_->runAction(sequence(scaleTo(0.2f, 1.2f), scaleTo(0.2f, 1)));
    idAid_->setIdString(std::to_string(record["id"].asInt()));

    questionArea_->removeAllChildren();
    auto* question = put(QuestionView::create(kQuestionLayout, record)).in(questionArea_)->question();
    question->setTextalign(2);
    question->completeCallback = [this](const object::Question* answered) { onSubmit(*answered); };
    question->focus();
}

void KsExerciseScene::onBegin() {
    // Shows the time at once instead of after the first second.
    resetTime();
    root->schedule("timer", 1, [this] {
        // Adds a second to the round's duration, which may complete the round. The check therefore
        // follows the count, and the clock is redrawn before the result appears.
        Player::me()->ksExerciseTimeCountAdd();
        resetTime();
        if (isRoundOver()) onEnd();
    });
}

void KsExerciseScene::resetTime() {
    if (!clock_.label) return;
    const int limit = std::max(0, currentRound()["time_limit"].asInt());
    // The duration is held within the limit, so the clock stops at 0: with a limit of 60, 13
    // seconds played leave 47, and 61 leave 0.
    const int remaining = limit - std::clamp(currentRound()["duration"].asInt(), 0, limit);
    clock_.label->setString(formatClock(remaining));
    // The clock shakes whenever the remaining seconds are a multiple of 5, 0 included, and ends
    // upright.
    if (remaining % 5 == 0 && clock_.icon)
        clock_.icon->runAction(
            sequence(rotateTo(0.05f, 20), rotateTo(0.05f, -20), rotateTo(0.05f, 20), rotateTo(0.05f, 0)));
}

void KsExerciseScene::onSubmit(const object::Question& question) {
    // An answer that arrives once the round is over, for instance through the timer, is dropped.
    if (isRoundOver()) return;
    // Where the round allows it, a fraction that is not reduced is accepted, such as 2/4 for 1/2.
    const bool acceptsUnreduced = currentRound()["fraction_no_reduce"].asInt() > 0;
    const bool right = question.isRight(acceptsUnreduced ? object::kAcceptEquivalentFractions : 0);
    // Must come before the lines below, which read the round's new totals, its run of right
    // answers and whether it is over.
    Player::me()->finishKsExerciseQuestion(question.val(), right ? 1 : 0);

    if (right) showAward();
    playAnswerMark(root, {630, middleY() - 50}, currentRound()["continuous_right"].asInt());
    // Comes last: `renderQuestion` empties the area that holds the answered question, so
    // `question` must not be used afterwards.
    isRoundOver() ? onEnd() : renderQuestion();
}

void KsExerciseScene::showAward() {
    const int coins = currentRound()["coins"].asInt();
    const int experiences = currentRound()["experiences"].asInt();
    // Rolls from the total last shown to the new one, for example from 20 to 25, rather than from
    // 0.
    coins_.label->runAction(ARollTo::create(0.6f, shownCoins_, coins, "", 10));
    experiences_.label->runAction(ARollTo::create(0.6f, shownExperiences_, experiences, "", 10));
    // The coins decide for both flights: if they have not grown, no experience icons fly either,
    // though that gauge still rolls.
    if (coins > shownCoins_) {
        flyToGauge(root, "g_coin.png", 560, coins_.icon);
        flyToGauge(root, "g_exp.png", 1000, experiences_.icon);
    }
    // Stored after the rolls and the comparison, which need the old totals.
    shownCoins_ = coins;
    shownExperiences_ = experiences;
}

void KsExerciseScene::onEnd() {
    // The round stays over, so a timer left running would come back here on each tick and add
    // another result card.
    root->unschedule("timer");
    const auto result = makeRef<KsExerciseResultFragment>();
    // The card needs both ids to open the same stage for another try.
    result->intent = {{"stage_id", intent["stage_id"]}, {"product_id", intent["product_id"]}};
    addFragment(result, 100);
}

}  // namespace qm
