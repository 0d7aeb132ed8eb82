/*
 * Counts taps in the corners of the screen and reveals two hidden labels when the counts are
 * reached. A listener on the id label feeds `onTouch`, which sorts each tap by corner and hands it
 * to one of two counters. Each counter starts over after a pause of half a second, kept by a named
 * timer that the next counted tap cancels.
 */
#include "exercise/common/QuestDebugNode.h"

#include "base/Deployment.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr float kCornerSize = 300;
constexpr float kLongestPause = 0.5f;
// These values are compared with the entries of the deployment's sequence, so 1, 1, 0 there means
// left, left, right.
constexpr int kBottomLeft = 1;
constexpr int kBottomRight = 0;

void revealAfter(Node* label, float seconds) {
    label->scheduleOnce("visible", seconds, [label] { label->setVisible(true); });
}

}  // namespace

QuestDebugNode::QuestDebugNode(Reveal reveal, bool withSolution)
    : reveal_(reveal), idLabel_(addLabel("id_label", "0", 0)) {
    if (withSolution && !Settings::getInstance()->isTrue("disable_answer_magic")) {
        answerLabel_ = addLabel("answer_label", "", 600);
        answerLabel_->setDimensions(1300);
    }
    idLabel_->addTouchListener()->onBegan = [this](Touch& touch) {
        onTouch(touch.location);
        return false;
    };
}

Label* QuestDebugNode::addLabel(const char* name, const char* text, float x) {
    return putBoldLabel(text, 48, reveal_ == Reveal::AtOnce ? Color{0, 255, 0} : kWhite)
        .anchored(anchor::kTopLeft)
        .at(x, screenHeight())
        .named(name)
        .hidden()
        .in(this);
}

void QuestDebugNode::setIdString(const std::string& text) {
    idLabel_->setString(text);
}

void QuestDebugNode::setSolutionString(const std::string& text) {
    if (answerLabel_) answerLabel_->setString(text);
}

void QuestDebugNode::setQuestion(const Json& question) {
    setIdString(format("%d-%d", question["id"].asInt(), question["pattern_id"].asInt()));
    setSolutionString(question["solution"].GetContentString());
}

void QuestDebugNode::onTouch(Vec2 point) {
    const bool left = point.x < kCornerSize;
    const bool right = point.x > kScreenWidth - kCornerSize;

    // A touch anywhere calls off a delayed reveal that is still waiting, before the tap is
    // counted.
    idLabel_->unschedule("visible");
    if (left && point.y > screenHeight() - kCornerSize) countIdTap();

    if (!answerLabel_) return;
    answerLabel_->unschedule("visible");
    if (point.y < kCornerSize && (left || right)) countSequenceTap(left ? kBottomLeft : kBottomRight);
}

void QuestDebugNode::countIdTap() {
    unschedule("five_click");
    ++idTaps_;
    if (reveal_ == Reveal::AtOnce && idTaps_ >= 5) {
        idLabel_->setVisible(true);
    } else if (reveal_ == Reveal::AfterStillness && idTaps_ == 6) {
        // Only the sixth tap starts the wait. A seventh has already cancelled it in `onTouch` and
        // goes to the branch below, which sets the count back to 0 after the pause.
        revealAfter(idLabel_, 21);
    } else {
        scheduleOnce("five_click", kLongestPause, [this] { idTaps_ = 0; });
    }
}

void QuestDebugNode::countSequenceTap(int corner) {
    const auto& corners = Deployment::current().answerTapSequence;
    // A tap on the other corner is ignored and does not reset the count. Once the sequence is
    // complete the count stays at its end, and further taps stop here.
    if (sequenceTaps_ >= corners.size() || corners[sequenceTaps_] != corner) return;

    unschedule("secret_match");
    if (++sequenceTaps_ < corners.size()) {
        scheduleOnce("secret_match", kLongestPause, [this] { sequenceTaps_ = 0; });
    } else if (reveal_ == Reveal::AtOnce) {
        answerLabel_->setVisible(true);
    } else {
        revealAfter(answerLabel_, 15);
    }
}

}  // namespace qm
