/*
 * Lays out one fixed slot for each step in a scroll view and fills the slots with buttons later,
 * each time show is called. The constructor must make the row first, since the scroll view takes
 * its width and the number of background tiles from it. A press hands the step's index to
 * stepCallback, and the owner then calls show with the new state. Between two such calls only a
 * video's ring changes.
 */
#include "exercise/homework/HomeworkStepBar.h"

#include <algorithm>

#include "exercise/homework/HomeworkSteps.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr Size kViewSize{979, 150};
constexpr float kScrollSeconds = 0.6f;
constexpr float kArrowStep = 180;

Placement<VButton> putVideoStep(bool done, OnClick onClick) {
    return putButton(done ? "hw_t_vdone" : "hw_t_vtodo", std::move(onClick)).with([done](VButton& button) {
        if (!done) put(ProgressTimer::createRadial("hw_t_vprog_normal.png")).at(33, 33).named("prog").in(&button);
    });
}

Placement<VButton> putQuestionStep(bool done, int number, OnClick onClick) {
    return putButton(done ? "hw_t_right" : "hw_t_todo", std::move(onClick)).scaled(0.68f).with([&](VButton& button) {
        putBitmapText(done ? "hw_t_right_font" : "hw_t_undo_font", std::to_string(number)).centeredIn(&button);
    });
}

}  // namespace

HomeworkStepBar::HomeworkStepBar(int stepCount) {
    setSize({1015, 100});
    setAnchor(anchor::kCenter);
    addScrollView(makeRow(stepCount));
    addArrow("scroll_left", 15, -1);
    addArrow("scroll_right", 1000, 1);
}

RefPtr<Node> HomeworkStepBar::makeRow(int stepCount) {
    auto row = VRowLayout::create();
    for (int index = 0; index < stepCount; ++index) {
        const auto slot = putGroup({75, 100}).named(format("step-%d", index)).node();
        row->addChild(slot, 0.5f, index == 0 ? 25 : 15);
        slots_.push_back(slot);
    }
    marker_ = putSprite("hw_t_current.png").named("current").hidden().in(row->getContainer());
    return row;
}

void HomeworkStepBar::addScrollView(RefPtr<Node> row) {
    scroll_ = put(VuiScrollView::create()).sized(kViewSize).at(18, 8).named("top_scroll").in(this);
    scroll_->setDirection(ScrollView::Direction::Horizontal);
    const float width = row->width() + 20;
    // A row that fits gets exactly the view's width and so has nothing to scroll. One 1000 wide
    // counts as 1020, more than 979, and gets 1065, which leaves room after the last step.
    scroll_->setInnerContainerSize({width > kViewSize.width ? width + 45 : kViewSize.width, kViewSize.height});

    auto* strip = putGroup().at(-18, -8).in(scroll_);
    // One tile more than there are steps, but at least 11 to fill the view: 5 steps get 11 tiles,
    // 15 get 16. They stand 90 apart, the same as a slot of 75 with its gap of 15.
    const int tiles = std::max(static_cast<int>(slots_.size()) + 1, 11);
    for (int tile = 0; tile < tiles; ++tile) putSprite("hw_t_bg_repeat.png").at(58 + 90 * tile, 50).in(strip);
    put(row).anchored(anchor::kLeft).at(20, 43).in(scroll_);
}

void HomeworkStepBar::addArrow(const char* arrowName, float x, float direction) {
    const auto scroll = [this, direction] {
        scroll_->scrollToHorizontal(scroll_->getScrollLeft() + direction * kArrowStep, kScrollSeconds);
    };
    // The direction serves twice: it is the sign of the scrolling, and as a scale of -1 it mirrors
    // the one picture for the left arrow.
    putButton("hw_t_next", scroll).at(x, 50).scaled(direction, 1).named(arrowName).in(this);
}

Node* HomeworkStepBar::slotAt(int index) const {
    return index >= 0 && index < std::ssize(slots_) ? slots_[index] : nullptr;
}

void HomeworkStepBar::show(const Json& steps, int current) {
    // An index without a slot, such as -1, leaves the marker and the scroll position as they are.
    if (const Node* slot = slotAt(current); slot && marker_) {
        marker_->setVisible(true);
        marker_->setPosition(slot->position() + Vec2{37, 23});
        // Brings the slot near the middle of the view: one at x 700 scrolls to 230 and so stands
        // 470 from the left edge of 979.
        scroll_->scrollToHorizontal(slot->x() - 470, kScrollSeconds);
    }

    int questions = 0;
    // slotAt gives null past the last slot, which ends the loop.
    for (int index = 0; Node* slot = slotAt(index); ++index) {
        const Json& step = steps[index];
        const bool done = homework::isFinished(step);
        // Reads stepCallback at the press, so the owner may set it after the bar is made.
        const auto choose = [this, index] { stepCallback(index); };
        slot->removeAllChildren();
        if (homework::isVideo(step)) putVideoStep(done, choose).named("node").centeredIn(slot);
        // Only questions are counted for the label, while the callback gets the place among all
        // steps: after a video at index 0, the question at index 1 shows "1".
        if (homework::isQuestion(step)) putQuestionStep(done, ++questions, choose).named("node").centeredIn(slot);
    }
}

void HomeworkStepBar::setVideoProgress(int index, float percent) {
    const Node* slot = slotAt(index);
    // A finished video or a question has no "prog" node, so the call then does nothing.
    if (auto* ring = slot ? slot->find<ProgressTimer>("prog") : nullptr) ring->setPercentage(percent);
}

}  // namespace qm
