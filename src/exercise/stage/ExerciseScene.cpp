/*
 * Runs one stage's exercise from loading to leaving, drawing its state from Player's record.
 * willLoad asks for the questions, and onExamLoaded either lets the scene go on or closes it with
 * an error; willEnter then builds the board, header, dots and buttons. Answers go to Player
 * through recordAnswer, and resetProgress redraws from the changed record. Achievements wait as
 * Player events, which are removed as they are announced so that one event gives one banner. On
 * leaving, an unfinished exercise is closed in Player and the run is tracked.
 */
#include "exercise/stage/ExerciseScene.h"

#include "data/player/ExerciseType.h"
#include "exercise/common/CometPanel.h"
#include "exercise/common/IdleTips.h"
#include "exercise/common/QuestDebugNode.h"
#include "exercise/stage/DotPanel.h"
#include "exercise/stage/ExerciseResultFragment.h"
#include "exercise/stage/header/ExerciseHeader.h"
#include "question/Question.h"
#include "rewards/award/AwardComeInPanel.h"
#include "rewards/award/ExtraAwardComeInPanel.h"
#include "routes/Routes.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// The banners wait for the result's stars.
constexpr float kAwardDelayAtEnd = 3.3f;

float bannerY() {
    return screenHeight() - 200;
}

}  // namespace

const Json& ExerciseScene::record() const {
    return Player::me()->getExercise();
}

const Json& ExerciseScene::stage() const {
    return Player::me()->getStage(stageId());
}

void ExerciseScene::willLoad() {
    trackIn(this, "exercise_in", {{"id", stageId()}, {"stage_name", stage()["name"].asString()}});
    addSky();
    if (!intent.has("from")) setIntent("from", "");
    // The way out that "exercise_out" reports for an unfinished run unless something sets another.
    setInstanceData("action", "close");
    if (isReturning()) return;

    setLoading(LoadingPanel::create(false, true, true));
    // Balanced by decreaseTask in onExamLoaded once there are questions to play; the failing path
    // ends the scene instead.
    increaseTask();
    Player::me()->preloadExercise(
        stageId(), [this](bool ok, const std::string& message) { onExamLoaded(ok, message); }, this);
}

// An exam that is already stored can be played whatever became of the read.
void ExerciseScene::onExamLoaded(bool ok, const std::string& message) {
    // The tag joins a fixed prefix to "from": "map" gives "ntask_map", and an empty one leaves
    // just "ntask_".
    const Json& exercise = Player::me()->getExercise(stageId(), true, "ntask_" + intent["from"].asString());
    if (!exercise["questions"].elements().empty()) {
        decreaseTask();
        return;
    }
    // A read that succeeded but left no questions is reported as a system error with a fixed text;
    // a failed read passes on its own message.
    setInstanceData("action", ok ? "sys_error" : "net_error");
    finishWithError(ok ? "习题加载失败,请稍后重试" : message);
}

void ExerciseScene::willEnter() {
    addBoard();
    header_ = put(ExerciseHeader::createFor(record())).at(kMiddleX, middleY() + 438).named("header").in(root);
    addTaskDots();
    addHintButton();
    addControls();
    debugLabels_ = put(QuestDebugNode::create(QuestDebugNode::Reveal::AfterStillness)).in(root);
    play(exerciseTypeOf(record()) == ExerciseType::Timed ? 4 : 2);

    // The knowledge video, which covered the scene, may have completed a task.
    if (std::exchange(enteredOnce_, true)) {
        // Skipped on the first entry, when exchange returns false. The reload comes first, so that
        // the dots and the award check below see its outcome.
        Player::me()->reloadExerciseTask();
        resetProgress();
        announceTaskAward(0);
    }
}

void ExerciseScene::addTaskDots() {
    // Stays null for a stage without tasks, which is why resetProgress tests it.
    dotPanel_ = nullptr;
    if (!stage().has("task")) return;
    dotPanel_ = put(DotPanel::create(record())).at(227, middleY() - 467).named("task_dots").in(root);
    dotPanel_->clickCallback = [this] {
        openTaggedPanel(this, "task", routes::taskPanel(), {{"stage_id", stageId()}});
    };
}

void ExerciseScene::addHintButton() {
    if (stage()["video"].view().empty()) return;
    const auto openVideo = [this] {
        openScene(routes::knowledgeScene(), {{"from_exercise", 1}, {"stage_id", stageId()}});
    };
    putButton("e_hint", openVideo).at(1050, middleY() - 470).named("hint").in(root);
}

void ExerciseScene::renderQuestion() {
    const Json& exercise = record();
    logPageView(format("/Quillmoor/exercise.shtml?id=%d&current=%d&total=%d&corrects=%d", stageId(),
                       exercise["current_no"].asInt(), exercise["total_no"].asInt(), exercise["corrects"].asInt()));
    const Json& current = currentQuestion();
    if (current.isNull()) return;

    announcePattern(current);
    debugLabels_->setQuestion(current);
    showQuestion(current);
    question()->completeCallback = [this](object::Question*) { tips()->inputTip.stop(); };
}

// Only for a question that is shown for the first time.
void ExerciseScene::announcePattern(const Json& question) {
    if (!Settings::getInstance()->get("show_pattern").isTrue() || exerciseTypeOf(record()) == ExerciseType::Trap)
        return;
    const int number = record()["current_no"].asInt();
    // Holds the highest question number handled so far, so drawing the same question again or
    // going back to an earlier one announces nothing.
    if (number <= lastPatternNo_) return;
    lastPatternNo_ = number;

    const std::string patternName = question["pattern_name"].asString();
    // Questions in a row with the same pattern share one banner: patterns 7, 7 and 9 announce the
    // first and the third.
    if (patternName.empty() || question["pattern_id"].asInt() == lastPatternId_) return;
    lastPatternId_ = question["pattern_id"].asInt();
    put(CometPanel::create(patternName)).named("comet").in(root);
}

void ExerciseScene::recordAnswer(const Json& answer, bool right) {
    // Must be read before Player takes the answer, which may change the stars in the same record.
    const int starsBefore = record()["stars"].asInt();
    Player::me()->finishExerciseQuestion(answer, right ? 1 : 0);

    const bool wonStar = record()["stars"].asInt() != starsBefore;
    AudioManager::getInstance()->playEffect(!right ? "q_wrong.mp3" : wonStar ? "q_right_with_star.mp3" : "q_right.mp3");
    // Once the exercise is completed the award is left to showResult, which delays its banner.
    // Announcing it here would use up the event at once.
    if (record()["completed"].asInt() == 0) announceTaskAward(0);
}

bool ExerciseScene::takeBackAnswer() {
    return Player::me()->useMarktimeMagic();
}

void ExerciseScene::resetProgress() {
    const Json& exercise = record();
    // A number past the last question is not drawn; the header and dots keep what they showed.
    if (exercise["current_no"].asInt() > exercise["total_no"].asInt()) return;
    if (dotPanel_) dotPanel_->setStatus(exercise);
    header_->setStatus(exercise);
}

void ExerciseScene::onSecond() {
    Player::me()->exerciseTimeCountAdd();
    // Other types change their header only with the answers, but a timed one has to follow the
    // clock.
    if (exerciseTypeOf(record()) == ExerciseType::Timed) resetProgress();
    // Counting a second can itself complete the exercise, so the end is checked here and not only
    // after an answer.
    if (record()["completed"].asInt() > 0) onEnd();
}

void ExerciseScene::showResult(bool resume) {
    if (!resume && question() && question()->isRight()) {
        // Time for the header to light its last star.
        const float pause = exerciseTypeOf(record()) == ExerciseType::Trap ? 1.f : 0.5f;
        root->scheduleOnce("exerespanel", pause, [this] { addResult(false); });
    } else {
        addResult(resume);
    }

    const bool second = announceTaskAward(kAwardDelayAtEnd);
    // If both awards were earned, this banner comes 0.3 seconds after the other, at 3.6, and 300
    // lower so that they don't overlap.
    announceAward("review_award", "t_achieve_2_3.png", "恭喜获得忍者无敌成就", kAwardDelayAtEnd + (second ? 0.3f : 0),
                  bannerY() - (second ? 300 : 0));
}

void ExerciseScene::addResult(bool resume) {
    const auto result = ExerciseResultFragment::create();
    result->intent = {{"stage_id", stageId()}, {"from", intent["from"]}, {"resume", resume ? 1 : 0}};
    addFragment(result);
}

bool ExerciseScene::announceTaskAward(float delay) {
    return announceAward("task_award", "t_achieve_1_completed.png", ExtraAwardComeInPanel::kAchievementText, delay,
                         bannerY());
}

// The event name joins stage and award, such as "s12-task_award" for stage 12. It is removed
// before the delay starts, so a second call meanwhile finds nothing. The medal and text are
// captured as bare pointers and must outlive the delay; string literals do.
bool ExerciseScene::announceAward(const std::string& award, const char* medal, const char* text, float delay, float y) {
    const std::string event = format("s%d-%s", stageId(), award);
    if (Player::me()->getEvent(event).isNull()) return false;
    Player::me()->removeEvent(event);
    root->scheduleOnce(award, delay, [=, this] {
        put(AwardComeInPanel::create(putSprite(medal).node(), text))
            .at(kScreenWidth + 300, y)
            .named(award)
            .z(10)
            .in(root)
            ->comeIn();
    });
    return true;
}

void ExerciseScene::willExit() {
    QuestionScene::willExit();
    // Being covered by another scene is not leaving, and a scene that never got as far as
    // willEnter has no run to settle.
    if (isLeaving() && enteredOnce_) settleAndTrackLeaving();
}

void ExerciseScene::settleAndTrackLeaving() {
    const bool finished = record()["completed"].asInt() == 1;
    const int total = record()["total_no"].asInt();
    // The current question counts as done only in a finished exercise. Leaving at question 4 of 10
    // gives 3 done and a rate of 30.
    const int done = record()["current_no"].asInt() - (finished ? 0 : 1);
    const int corrects = record()["corrects"].asInt();
    // Called after the figures are read, so the event reports the run as the pupil left it. Below,
    // max(1, ...) avoids a division by zero when nothing was done.
    if (!finished) Player::me()->finishExercise();

    trackEvent("exercise_out", {{"id", stageId()},
                                {"stage_name", stage()["name"].asString()},
                                {"time", secondsSinceIn(this)},
                                {"action", finished ? "finished" : instanceData["action"].asString()},
                                {"questions", total},
                                {"dones_rate", done * 100 / std::max(1, total)},
                                {"corrects_rate", corrects * 100 / std::max(1, done)}});
}

}  // namespace qm
