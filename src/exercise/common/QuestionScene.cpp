/*
 * Runs a round of questions on one screen: it builds the board and the controls, shows a question,
 * takes the answer and moves on until the record says the round is completed. `addSky`, `addBoard`
 * and `addControls` have to run before `play`, which uses the nodes they create. An answer goes
 * through `onSubmit`, which either ends the round or renders the next question. What must survive
 * a rebuild of the scene, the unfinished answer and whether the round has ended, is kept in the
 * instance data by `willExit`.
 */
#include "exercise/common/QuestionScene.h"

#include <algorithm>

#include "exercise/common/IdleTips.h"
#include "exercise/common/MarkTimeMagicEffect.h"
#include "exercise/common/PaintPanel.h"
#include "exercise/common/QuestionView.h"
#include "exercise/common/TimeMagicButton.h"
#include "question/keyboards/RichKeyboard.h"
#include "rewards/magic/MagicExchangePanel.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AStarFlash.h"

namespace qm {
namespace {

// A new question takes this long to settle on screen; the submit buttons wait for it, so that a burst of taps
// answers one question and does not hand in the next ones blank.
constexpr float kSettleSeconds = 0.4f;
constexpr float kKeyboardGap = 8;

constexpr QuestionView::Layout kBoardLayout{
    .size = {1700, 835}, .textWidth = 1600, .inset = {50, 10}, .tallestShort = 750, .shortHeight = 810};

Vec2 onTray(float x) {
    return {x, middleY() - 470};
}

}  // namespace

void QuestionScene::addSky() {
    // Taller too on a screen taller than the picture.
    if (auto* sky = putSprite("e_bg_sky.png").at(screenCenter()).in(root))
        sky->setScale(3000 / sky->width(), std::max(1.f, screenHeight() / sky->height()));
}

void QuestionScene::addBoard() {
    putSprite("e_bg.png").at(961, middleY() + 12).in(root);
    questionArea_ = putGroup().at(110, middleY() - 444).in(root);
    tips_ = put(IdleTips::create()).in(root);
}

void QuestionScene::addControls(Color sourceColor) {
    sourceColor_ = sourceColor;
    source_ = putGroup().at(21, middleY() + 396).named("from_container").in(root);

    magic_ = put(TimeMagicButton::create()).at(onTray(430)).named("marktime").in(root);
    magic_->useCallback = [this] { useMagic(); };
    magic_->buyCallback = [this] { openTaggedPanel(this, "magic_exchange", MagicExchangePanel::create()); };

    putButton("e_draft", [this] { openTaggedPanel(this, "paint", PaintPanel::create()); })
        .at(onTray(1200))
        .named("draft")
        .in(root);
    submitButton_ =
        putButton("e_submit", [this] { onSubmit(Verdict::Judged); }).at(onTray(1550)).named("submit").in(root);
    const auto* back = putBackButton(this).at(1827, middleY() + 443).in(root);
    put(AStarFlash::create(2)).at(393, middleY() + 433).in(root);
    // The answer keyboard stands between the buttons on the tray and the header, whose stars and training box come
    // down about as far as the back button.
    object::RichKeyboard::markRoom(root, submitButton_->worldBounds().top() + kKeyboardGap,
                                   back->worldBounds().y - kKeyboardGap);
}

void QuestionScene::play(float musicDelay) {
    // Has to be reset before `onEnd` can be called below, which does nothing while this is true.
    ended_ = false;
    resetMagic(false, true);
    renderQuestion();
    // A round that had ended when the scene was left goes straight to its result, and its timer is
    // not started.
    instanceData["is_end"].asInt() > 0 ? onEnd() : onBegin();
    root->scheduleOnce("bgmSchedule", musicDelay, [] { AudioManager::getInstance()->resumeBackgroundMusic(); });
}

void QuestionScene::onBegin() {
    root->schedule("timer", 1.f, [this] { onSecond(); });
}

void QuestionScene::onEnd() {
    // The end can be reached both by the clock and by the last answer. Only the first call gets
    // through.
    if (std::exchange(ended_, true)) return;
    tips_->stop();
    root->unschedule("timer");
    // Time can run out while the keyboard is up.
    if (view_) view_->question()->blur();
    // True when the round was already over on entry, because `is_end` is stored only in
    // `willExit`. A round that ends now passes false.
    showResult(instanceData["is_end"].asInt() > 0);
}

const Json& QuestionScene::currentQuestion() const {
    // Questions are numbered from 1, so number 3 is element 2, and 0 means there is no current
    // question.
    const int number = record()["current_no"].asInt();
    return number >= 1 ? record()["questions"][number - 1] : Json::null();
}

object::Question* QuestionScene::question() const {
    return view_ ? view_->question() : nullptr;
}

void QuestionScene::showQuestion(const Json& question) {
    showSource(question["from_info"]);

    questionArea_->removeAllChildren();
    view_ =
        put(QuestionView::create(kBoardLayout, question, takeSavedAnswer(question["id"].asInt()))).in(questionArea_);
    view_->dragCallback = [this] { tips_->scrollTip.stop(); };
    // A pupil at the keyboard has begun to answer, and the tip would cover what is typed.
    view_->question()->focusCallback = [this] { tips_->inputTip.stop(); };
    // A finished round still shows its question, but without hints.
    if (!ended_) tips_->restart(view_->question()->hasTextInput(), view_->isTall());

    const bool selfMarked = view_->question()->type() == object::kSelfMarkedQuestion;
    submitButton_->setVisible(!selfMarked);
    // The marking buttons hang on the root and not in the question area, so clearing the area does
    // not remove them.
    root->removeChildByName("write_wrapper");
    if (selfMarked) addSelfMarking();
    // Must follow `addSelfMarking`, or the new "e_complete" button would not be held back.
    holdSubmitting();
}

void QuestionScene::holdSubmitting() {
    const auto enableAll = [this](bool enabled) {
        submitButton_->setEnabled(enabled);
        // Looked up at each call and not captured, since the group exists only for some questions
        // and is replaced with them.
        if (auto* marking = root->child("write_wrapper")) marking->child<VButton>("e_complete")->setEnabled(enabled);
    };
    enableAll(false);
    root->scheduleOnce("question_settles", kSettleSeconds, [enableAll] { enableAll(true); });
}

void QuestionScene::showSource(const Json& source) {
    source_->removeAllChildren();
    if (source.isNull()) return;
    const Json& year = source["year"];
    // The year may be stored as a number or as text, and both end up as text here.
    const auto text = join({year.isInt() ? std::to_string(year.asInt()) : year.asString(), source["area"].asString(),
                            source["exam"].asString()},
                           "•");
    putBoldLabel(text, 32, sourceColor_).at(230, 53).in(source_)->enableOutline({131, 70, 36}, 3);
}

// An answer is handed out once, and only to the question it was given for. It is cleared
// afterwards, so showing the same question again starts blank. The saved id must be compared
// before it is overwritten.
Json QuestionScene::takeSavedAnswer(int questionId) {
    Json answer;
    if (instanceData["current_quest_id"] == questionId) answer = instanceData["answer"];
    setInstanceData("answer", nullptr);
    setInstanceData("current_quest_id", questionId);
    return answer;
}

// The pupil first sees only "e_complete". Pressing it reveals the explanation and swaps it for the
// two marks, which submit "F" or "T" in place of a typed answer.
void QuestionScene::addSelfMarking() {
    auto* buttons = putGroup().named("write_wrapper").in(root);
    auto* wrong = putButton("e_wrong", [this] { onSubmit(Verdict::MarkedWrong, Json::array({"F"})); })
                      .at(onTray(1667))
                      .hidden()
                      .in(buttons);
    auto* right = putButton("e_right", [this] { onSubmit(Verdict::MarkedRight, Json::array({"T"})); })
                      .at(onTray(1406))
                      .hidden()
                      .in(buttons);
    auto* complete = putButton("e_complete", {}).at(onTray(1550)).named("e_complete").in(buttons);
    // Set after creation because it needs the button's own pointer. The three buttons share one
    // group and are removed together.
    complete->clickCallback = [this, wrong, right, complete] {
        wrong->setVisible(true);
        right->setVisible(true);
        complete->setVisible(false);
        view_->revealExplanation();
    };
}

void QuestionScene::onSubmit(Verdict verdict, const Json& answer) {
    // Ignores a press when no question is shown or the round is already completed.
    if (!view_ || record()["completed"].asInt() != 0) return;
    const bool judged = verdict == Verdict::Judged;
    const bool right = judged ? question()->isRight() : verdict == Verdict::MarkedRight;
    recordAnswer(judged ? question()->val() : answer, right);

    resetProgress();
    // Read again, because `recordAnswer` may have completed the round.
    if (record()["completed"].asInt() > 0) {
        onEnd();
        return;
    }
    // `&&` leaves `magicHinted_` alone after a right answer, so the button lights up for the first
    // wrong answer and not for later ones. After any other answer it goes dark.
    resetMagic(!right && !std::exchange(magicHinted_, true), true);
    renderQuestion();
}

// With both flags false the highlight stays as it is and only the button's contents are refreshed.
void QuestionScene::resetMagic(bool highlight, bool refresh) {
    if (highlight || refresh) magic_->setHighlighted(highlight);
    magic_->refresh();
}

void QuestionScene::useMagic() {
    // On the first question there is no earlier answer to take back.
    if (record()["current_no"].asInt() <= 1) {
        toastSuccess("时之刻印：拥有穿越时空的神奇魔力，\n做错题时就使用吧~");
        return;
    }
    if (!takeBackAnswer()) return;
    put(MarkTimeMagicEffect::create()).named("marktime_effect").z(2).in(root);
    // Waits until the effect's flash is growing over the middle of the screen, so that the
    // question changes behind it.
    root->scheduleOnce("marktime_magic", 0.5f, [this] {
        renderQuestion();
        resetProgress();
        resetMagic(false, true);
    });
}

void QuestionScene::willExit() {
    // The answer has to be read before `view_` is dropped below.
    if (!isLeaving() && view_) setInstanceData("answer", question()->val());
    if (!isLeaving()) setInstanceData("is_end", ended_ ? 1 : 0);
    // The cover and discover handlers test these pointers, so they must not keep pointing at nodes
    // of a scene that has gone.
    view_ = nullptr;
    tips_ = nullptr;
    magic_ = nullptr;
}

void QuestionScene::willCover() {
    if (tips_) tips_->stop();
    root->setTouchPaused(true);
}

void QuestionScene::willDiscover(const Json&) {
    // Uses `start` and not `restart`, which would enable hints that this question has already
    // shown.
    if (tips_ && !ended_) tips_->start();
    root->setTouchPaused(false);
    // After a visit to the exchange the button is refreshed, and a highlight it had is kept.
    if (magic_ && openTag(this) == "magic_exchange") resetMagic(false, false);
}

}  // namespace qm
