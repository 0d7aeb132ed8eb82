/*
 * Runs one training on a chapter, with its progress kept in Player's record. A fresh start
 * requests the questions and refuses an empty record; a return skips the request and goes on with
 * the training Player still holds. Each answer is passed to Player, the header is brought up to
 * date from the record, and at the end the result fragment is laid over the scene.
 */
#include "exercise/review/TrainScene.h"

#include "exercise/common/IdleTips.h"
#include "exercise/review/TrainHeadPanel.h"
#include "exercise/review/TrainResultFragment.h"
#include "question/Question.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr const char* kCannotStart = "启动强化训练失败，请稍后重试";
constexpr Color kSourceColor{252, 236, 213};

bool hasQuestions(const Json& record) {
    return record["total_no"].asInt() > 0;
}

}  // namespace

void TrainScene::willLoad() {
    addSky();
    addDependSheet("train");
    addDependSheet("mistake");
    if (isReturning()) return;
    setLoading(LoadingPanel::create(false, true, true));
    requestQuestions();
}

void TrainScene::requestQuestions() {
    const auto answered = [this, endTask = pendingTask(this)](bool ok, const std::string& message, const Json&) {
        if (!ok) return endTask(false, message);
        // A successful request may still bring no questions, and that also counts as a failed
        // start.
        endTask(hasQuestions(Player::me()->getTrain(categoryId(), true)), kCannotStart);
    };
    Player::me()->act({{"type", "revision"}, {"category_id", categoryId()}}, answered, this);
}

void TrainScene::willEnter() {
    // Checked again, because a return comes here without having requested anything.
    if (!hasQuestions(record())) return finishWithError(kCannotStart);
    addBoard();
    head_ = put(TrainHeadPanel::create(record())).at(kMiddleX, middleY() + 436).named("head").in(root);
    addControls(kSourceColor);
    // Needs head_, and puts the marks of answers already logged into the new header.
    resetProgress();
    play();
}

void TrainScene::willExit() {
    QuestionScene::willExit();
    // An unfinished training pays nothing, but its answers count.
    if (isLeaving()) Player::me()->queueOpenRound();
}

const Json& TrainScene::record() const {
    return Player::me()->getTrain();
}

void TrainScene::renderQuestion() {
    const Json& train = record();
    logPageView(format("/Quillmoor/revision.shtml?id=%d&current=%d&total=%d&corrects=%d", train["category_id"].asInt(),
                       train["current_no"].asInt(), train["total_no"].asInt(), train["corrects"].asInt()));
    if (currentQuestion().isNull()) return;
    showQuestion(currentQuestion());
    // The callback belongs to the question just shown, so it is set anew each time.
    question()->focusCallback = [this] { tips()->stop(); };
}

void TrainScene::recordAnswer(const Json& answer, bool right) {
    Player::me()->finishTrainQuestion(answer, right ? 1 : 0);
    AudioManager::getInstance()->playEffect(right ? "q_right.mp3" : "q_wrong.mp3");
}

bool TrainScene::takeBackAnswer() {
    return Player::me()->useMarktimeMagicInTrain();
}

void TrainScene::resetProgress() {
    head_->setStatus(record());
}

void TrainScene::onSecond() {
    Player::me()->trainTimeCountAdd();
}

void TrainScene::showResult(bool resume) {
    put(VPopupLayer::create(kBlack.withAlpha(0))).in(root);
    // A box that was won has time to open in the header first.
    root->scheduleOnce("trainPanel", record()["box"] == 1 ? 1.6f : 0.5f, [this, resume] {
        const auto result = TrainResultFragment::create();
        // The intent has to be complete before addFragment, since the fragment reads both values
        // when it enters or trains again.
        result->setIntent("category_id", categoryId());
        result->setIntent("resume", resume ? 1 : 0);
        addFragment(result);
    });
}

}  // namespace qm
