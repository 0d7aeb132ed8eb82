/*
 * Shows one step of a homework at a time. The steps come from Player, the instance data keeps the
 * current index and whether the homework was handed in, and visit_ holds what the next report
 * needs. A move runs leaveStep, switchTo and resetTop in that order: the old step is reported
 * through reportStep_ while its nodes still exist, then replaced, and then the bar is redrawn.
 * Handing in goes from the confirmation through willDiscover to the service, and success puts the
 * result over the scene.
 */
#include "exercise/homework/HomeworkScene.h"

#include "exercise/common/IdleTips.h"
#include "exercise/common/PaintPanel.h"
#include "exercise/common/QuestDebugNode.h"
#include "exercise/common/QuestionView.h"
#include "exercise/homework/HomeworkConfirmSubmitPanel.h"
#include "exercise/homework/HomeworkResultFragment.h"
#include "exercise/homework/HomeworkStepBar.h"
#include "exercise/homework/HomeworkSteps.h"
#include "exercise/homework/HomeworkVideoScene.h"
#include "exercise/video/VideoPanel.h"
#include "exercise/video/VideoScreen.h"
#include "question/keyboards/RichKeyboard.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

using namespace homework;

constexpr QuestionView::Layout kQuestionLayout{
    .size = {1660, 890}, .textWidth = 1500, .inset = {80, 55}, .tallestShort = 800, .shortHeight = 890};

constexpr int kUnavailableOpacity = 110;
constexpr float kKeyboardGap = 4;
// The frame's pieces reach this far above and below the middle of the screen.
constexpr float kFrameHalfHeight = 720;
constexpr float kWallOverlap = 2;

// An empty answer is None and not Wrong, so that reportQuestion does not take an untouched
// question for a new answer. The numbers of the enum are what gets reported as the status.
Answer judge(const object::Question& question) {
    if (question.isEmpty()) return Answer::None;
    return question.isRight() ? Answer::Right : Answer::Wrong;
}

}  // namespace

const Json& HomeworkScene::steps() const {
    return Player::me()->getHomework(homeworkId())["steps"];
}

void HomeworkScene::willLoad() {
    addDependSheet("homework");
    // On a return only the sheet is asked for; the steps are then read from Player without another
    // request.
    if (isReturning()) return;
    setLoading(LoadingPanel::create(false, true, true));
    preloadBeforeEnter(this, {{"type", "homework"}, {"id", homeworkId()}});
}

void HomeworkScene::willEnter() {
    addLayers();
    // The tips, the debug node, the buttons and the bar must all exist before switchTo and
    // resetTop, which use them without a check for null.
    tips_ = put(IdleTips::create()).in(root);
    debug_ = put(QuestDebugNode::create()).named("quest_debug").in(root);
    addButtons();
    initTop();
    // The step saved on the last exit comes first. Without one, the search starts from -1, so that
    // step 0 is the first candidate. No step is on screen yet, so switchTo is called directly and
    // nothing is reported.
    switchTo(instanceData["saved_index"].asInt(getHomeworkNextIndex(steps(), -1)));
    resetTop();
    auto* close = putCloseButton(this).at(1776, middleY() + 482).in(root);
    // The answer keyboard stands between the buttons at the bottom and the close button, clear of both.
    object::RichKeyboard::markRoom(root, root->child("next")->worldBounds().top() + kKeyboardGap,
                                   close->worldBounds().y - kKeyboardGap);
    if (isSubmitted()) showResult(true);
}

void HomeworkScene::willExit() {
    // Reporting comes first because it reads the question's node and stops the tips. Both pointers
    // are then cleared, so that a later leaveStep reports nothing and willCover and willDiscover
    // pass over the tips.
    leaveStep();
    reportStep_ = nullptr;
    tips_ = nullptr;
    // The index moves to "saved_index" and the current one becomes -1. Otherwise switchTo would
    // find the saved step already current on the next entry and return without building it.
    // Leaving on index 3 thus saves 3, and the next switchTo(3) compares it with -1.
    if (currentIndex() >= 0) {
        setInstanceData("saved_index", currentIndex());
        setInstanceData("current_index", -1);
    }

    const Json& record = Player::me()->getHomework(homeworkId());
    if (isLeaving() && statusOf(record) == Status::Open && isStarted(record)) {
        toastSuccess("当前作业进度已保存\n可随时继续做作业");
    }
}

void HomeworkScene::willCover() {
    if (tips_) tips_->pause();
    // Or it would play on, out of reach, beneath the confirmation and the result.
    if (auto* video = root->find<VideoPanel>("step_video")) video->pause();
    root->setTouchPaused(true);
}

void HomeworkScene::willDiscover(const Json& data) {
    if (tips_) tips_->resume();
    root->setTouchPaused(false);
    // Other things that covered the scene, such as the draft panel or a hint's video, come through
    // here too; only the confirmation, with a true "confirm", hands the homework in.
    if (openTag(this) == "confirm" && data["confirm"].isTrue()) submitToServer();
}

// The frame lies over the board or the video, and hides their edges.
void HomeworkScene::addLayers() {
    videoLayer_ = put(Layer::create()).named("video_layer").in(root);
    auto* frame = put(Layer::create()).named("background_layer").in(root);
    questLayer_ = put(Layer::create()).named("quest_layer").in(root);
    topLayer_ = put(Layer::create()).named("top_layer").in(root);

    putSprite("hw_bg_top.png").at(957, middleY() + 575).in(frame);
    putSprite("hw_bg_bottom.png").at(957, middleY() - 594).in(frame);
    putSprite("hw_bg_right.png").at(1828, middleY() - 5).in(frame);
    putSprite("hw_bg_left.png").at(93, middleY() - 5).in(frame);
    addSpareWall(frame);
}

// The frame meets both edges of a 4:3 screen; a taller one gets plain wall above and below it.
void HomeworkScene::addSpareWall(Node* frame) {
    // On a screen 1600 high with its middle at 800, 80 is left over at each end. The upper wall
    // then has its bottom at 1518 and the lower one its top at 82, and both are stretched to a
    // height of 82.
    const float spare = middleY() - kFrameHalfHeight;
    if (spare <= 0) return;
    for (const bool above : {true, false}) {
        // Reaching a little under the frame's edge, so that no seam shows.
        putPicture("hw_bg_wall.png")
            .anchored(above ? anchor::kBottom : anchor::kTop)
            .at(kMiddleX, above ? screenHeight() - spare - kWallOverlap : spare + kWallOverlap)
            .with([&](Sprite& wall) {
                wall.setScale(kScreenWidth / wall.width(), (spare + kWallOverlap) / wall.height());
            })
            .in(frame);
    }
}

void HomeworkScene::addButtons() {
    const float y = middleY() - 478;
    // Goes round from the last step to the first. With a single step it leads back to the same
    // one, which is reported but not built again.
    const auto next = [this] { goTo(currentIndex() + 1 < steps().size() ? currentIndex() + 1 : 0); };
    const auto hint = [this] {
        // Calls a copy, so the function stays alive even if hintAction_ is cleared or replaced
        // while it runs. A question without a knowledge video leaves it empty, and the press does
        // nothing.
        if (const auto action = hintAction_) action();
    };
    const auto draft = [this] { openTaggedPanel(this, "paint", PaintPanel::create()); };

    submitButton_ = putButton("hw_submit", [this] { askToSubmit(); }).at(1100, y).named("submit").in(root);
    putButton("hw_next", next).at(1550, y).named("next").in(root);
    hintButton_ = putButton("e_hint", hint).at(650, y).named("hint").in(root);
    draftButton_ = putButton("e_draft", draft).at(800, y).named("draft").in(root);
}

void HomeworkScene::initTop() {
    stepBar_ = put(HomeworkStepBar::create(steps().size())).at(kMiddleX, middleY() + 474).named("bg").in(topLayer_);
    stepBar_->stepCallback = [this](int index) { goTo(index); };
}

// Reads the steps from Player again, so callers that report a step do so first; what the report
// changed there then shows in the bar and in the submit button.
void HomeworkScene::resetTop() {
    stepBar_->show(steps(), currentIndex());
    submitButton_->setEnabled(areAllFinished(steps()));
}

void HomeworkScene::goTo(int index) {
    leaveStep();
    switchTo(index);
    resetTop();
}

void HomeworkScene::switchTo(int index) {
    // Choosing the step already on screen keeps its nodes, and with them an answer in progress or
    // the video's position.
    if (index == currentIndex()) return;
    clearStep();
    logPageView(format("/Quillmoor/homework.shtml?id=%d&no=%d", homeworkId(), index + 1));

    const Json& step = steps()[index];
    // A fresh Visit also resets the watched seconds, the completion mark and the old answer, which
    // would otherwise be carried over to the new step.
    visit_ = {.beginTime = Client::serverTime()};
    hintButton_->setVisible(isQuestion(step));
    draftButton_->setVisible(isQuestion(step));
    if (isQuestion(step)) renderQuestion(step);
    if (isVideo(step)) renderVideo(index, step);
    // Stored last: until then currentIndex() gives the step before, and the new video's progress
    // callback, which compares it with its own index, does nothing.
    setInstanceData("current_index", index);
}

void HomeworkScene::clearStep() {
    tips_->stop();
    // The function holds a plain pointer to the question inside questLayer_, so it must not
    // outlive the nodes removed below.
    reportStep_ = nullptr;
    hintAction_ = nullptr;
    videoLayer_->removeAllChildren();
    questLayer_->removeAllChildren();
}

// A step may be reported several times while it is on screen; each report covers the time since the one before.
void HomeworkScene::leaveStep() {
    // Once the homework is handed in, nothing more is reported, though the steps can still be
    // opened.
    if (!reportStep_ || isSubmitted()) return;
    reportStep_();
    // Restarts the clock so that no time counts twice: a question shown at 100 and reported at 130
    // and 150 is given 30 seconds, then 20.
    visit_.beginTime = Client::serverTime();
}

void HomeworkScene::renderQuestion(const Json& step) {
    const Json& data = step["data"];
    putSprite("e_bg.png").at(961, middleY() + 5).scaled(1.02f, 1.15f).in(videoLayer_);
    auto* view =
        put(QuestionView::create(kQuestionLayout, data, step["answer"])).at(127, middleY() - 455).in(questLayer_);
    object::Question* question = view->question();

    view->dragCallback = [this] { tips_->scrollTip.stop(); };
    question->focusCallback = [this] { tips_->inputTip.stop(); };
    // Tips are asked for only while the question is unanswered: one if it takes typed text, the
    // other if it is too tall for the view. The two callbacks above stop each as soon as the pupil
    // types or drags.
    tips_->restart(question->isEmpty() && question->hasTextInput(), question->isEmpty() && view->isTall());
    debug_->setQuestion(data);
    offerHint(data);

    // The starting point for reportQuestion, which compares the content string of the new answer
    // with this one.
    visit_.status = step["status"].asInt();
    visit_.answer = step["answer"].GetContentString();
    reportStep_ = [this, question] { reportQuestion(*question); };
}

void HomeworkScene::offerHint(const Json& question) {
    const bool hasVideo = !question["knowledge_video"].view().empty();
    // Without a video the button is only dimmed, not disabled; its press finds no action, since
    // clearStep has emptied hintAction_.
    hintButton_->setOpacity(hasVideo ? 255 : kUnavailableOpacity);
    if (!hasVideo) return;
    const Json videoIntent{{"video", question["knowledge_video"]},
                           {"video_s", question["knowledge_video_s"]},
                           {"question_id", question["id"].asInt()},
                           {"name", question["knowledge_name"]},
                           {"brief", question["knowledge_brief"]}};
    hintAction_ = [videoIntent] { openScene<HomeworkVideoScene>(videoIntent); };
}

void HomeworkScene::reportQuestion(object::Question& question) {
    tips_->stop();
    const Json answer = question.val();
    const int status = static_cast<int>(judge(question));
    // True for a first answer or a changed one. If "5" was stored, "6" plays the sound, while "5"
    // again or an emptied answer stays silent. The report below is sent in each of these cases.
    const bool isNew = status != 0 && (visit_.status == 0 || answer.GetContentString() != visit_.answer);
    if (isNew) {
        AudioManager::getInstance()->playEffect("h_done.mp3");
        visit_.status = status;
        visit_.answer = answer.GetContentString();
    }
    // Server time may be corrected backwards during a visit; a start at 200 and an end at 198
    // count as 0 seconds, not -2.
    const int seconds = static_cast<int>(std::max<std::int64_t>(0, Client::serverTime() - visit_.beginTime));
    Player::me()->finishHomeworkQuest(homeworkId(), question.id(), answer, status, visit_.beginTime, seconds);
}

void HomeworkScene::renderVideo(int index, const Json& step) {
    const Json& data = step["data"];
    auto* panel = put(VideoPanel::create(data["video"].asString(), false, data["video_s"].asString(), false,
                                         VideoPanel::MODE_CENTER))
                      .scaled(0.933f)
                      .anchored(anchor::kCenter)
                      .at(958, middleY() - 4)
                      .named("step_video")
                      .in(videoLayer_);
    panel->setSlowRate(data["video_s_rate"].asFloat());
    panel->setBottomVisible();
    panel->setSpeedSetVisible(false);
    setVideoHeading(panel, data["name"].asString(), data["brief"]);
    askBeforeStreaming(panel, root);

    panel->onProgress = [this, index](int position, int duration) {
        // A length not yet known comes as 0 and is skipped. Whole seconds are passed on, so 12999
        // becomes 12.
        if (duration > 0 && index == currentIndex()) onVideoProgress(index, position / 1000, duration / 1000);
    };
    reportStep_ = [this, knowledgeId = step["knowledge_id"].asInt()] { reportVideo(knowledgeId); };
}

// The last second need not be watched.
void HomeworkScene::onVideoProgress(int index, int second, int length) {
    // Only a second beyond the furthest one so far counts, so jumping back neither lowers the ring
    // nor reports anything.
    if (second <= visit_.watchedSeconds) return;
    visit_.watchedSeconds = second;
    if (second < length - 1) {
        // In a video of 61 seconds, second 30 gives 50 percent and second 60 completes it. The
        // divisor cannot be 0: second is at least 1 here and smaller than length - 1.
        stepBar_->setVideoProgress(index, second * 100 / (length - 1));
        return;
    }
    // Set before leaveStep, so that the report it sends carries the completion.
    visit_.videoCompleted = true;
    leaveStep();
    resetTop();
}

void HomeworkScene::reportVideo(int knowledgeId) {
    Player::me()->finishHomeworkVideo(homeworkId(), knowledgeId, visit_.beginTime, visit_.watchedSeconds,
                                      visit_.videoCompleted);
}

void HomeworkScene::askToSubmit() {
    // The step on screen is still unreported at this point; its answer must reach Player before
    // the homework is handed in.
    leaveStep();
    resetTop();
    openTaggedPanel(this, "confirm", makeRef<HomeworkConfirmSubmitPanel>(),
                    {{"message", "提交后将无法修改，确定提交作业吗？"}});
}

void HomeworkScene::submitToServer() {
    logPageView("/Quillmoor/homework_submit.shtml");
    const auto submitted = [this](const Json&) {
        // From here on leaveStep reports nothing, and the next entry shows the result at once.
        setInstanceData("show_result", 1);
        showResult(false);
    };
    actBehindOverlay(this, {{"type", "submit_homework"}, {"homework_id", homeworkId()}}, submitted,
                     {.overlay = ConnectionPanel::create(true, "")});
}

void HomeworkScene::showResult(bool resume) {
    const auto result = HomeworkResultFragment::create();
    result->setIntent("homework_id", homeworkId());
    if (resume) result->setIntent("resume", 1);
    addFragment(result);
}

}  // namespace qm
