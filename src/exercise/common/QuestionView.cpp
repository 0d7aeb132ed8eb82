/*
 * Lays out one question in a scroll view and keeps the layout right as its height changes. The
 * constructor builds the question, and arrange then works out the scrolling height and places
 * everything from the top down. A task scheduled at interval 0 narrows the lines while the
 * keyboard is up, and when the question reports a new size arrange runs again. The explanation,
 * once revealed, is one more node that arrange counts in.
 */
#include "exercise/common/QuestionView.h"

#include "exercise/common/QuestionText.h"
#include "question/keyboards/KeyboardManager.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr float kTapSlop = 20;
constexpr float kDragStart = 10;
constexpr float kRoomBelow = 200;
constexpr float kLineGap = 5;
constexpr float kKeyboardGap = 40;
constexpr float kNarrowest = 600;

}  // namespace

QuestionView::QuestionView(const Layout& layout, const Json& record, const Json& savedAnswer)
    : layout_(layout),
      record_(record),
      parser_(layout.makeParser ? layout.makeParser(layout.textWidth) : questionParser(kWhite, layout.textWidth)) {
    setSize(layout.size);
    listenForTaps();
    parser_->shareAllowance();

    // The saved answer goes in before compose. The resize callback is set only after it, which is
    // why arrange is called by hand once.
    question_ = put(object::Question::create(parser_, record)).anchored(anchor::kTopLeft).in(this);
    if (!savedAnswer.isNull()) question_->setAnswer(savedAnswer);
    question_->setMinHeight(200);
    question_->compose();
    question_->resizeCallback = [this](object::Question*) { arrange(); };
    arrange();
    schedule("make_way", 0.f, [this] { makeWayForKeyboard(); });
}

// The answer keyboard stands at the right edge of the screen while it is up, and the lines break short of it.
void QuestionView::makeWayForKeyboard() {
    const auto* keyboards = KeyboardManager::getInstance();
    const Node* keyboard = keyboards->activeKeyboard();
    float width = layout_.textWidth;
    if (keyboard && keyboards->isKeyboardShowed()) {
        // The drawn width is the keyboard's width times its scale. Its edge is converted to the
        // space of the question's parent and then measured from the question's left side. With a
        // textWidth of 1200, an edge at 900 gives lines of 860, and one at 500 gives the minimum
        // of 600. std::clamp requires textWidth to be at least kNarrowest.
        const float keyboardLeft = windowSize().width - keyboard->width() * keyboard->scaleX();
        const float left = question_->parent()->toLocal({keyboardLeft, 0}).x - question_->x();
        width = std::clamp(left - kKeyboardGap, kNarrowest, layout_.textWidth);
    }
    question_->setWidth(width);
}

bool QuestionView::isTall() const {
    return question_->height() > 830;
}

void QuestionView::listenForTaps() {
    auto* listener = putGroup().in(this)->addTouchListener();
    listener->onBegan = [this](Touch&) {
        focusedAtTouch_ = question_->isFocus();
        tapPending_ = true;
        return true;
    };
    listener->onMoved = [this](Touch& touch) {
        const Vec2 travel = touch.travel();
        // A vertical travel of 15 reports a drag yet leaves the tap pending; 20 on either axis
        // rules the tap out until the next touch begins.
        if (std::abs(travel.x) >= kTapSlop || std::abs(travel.y) >= kTapSlop) tapPending_ = false;
        if (std::abs(travel.y) >= kDragStart && dragCallback) dragCallback();
    };
    listener->onEnded = [this](Touch&) {
        if (std::exchange(tapPending_, false) && !focusedAtTouch_) question_->focus();
    };
    listener->onCancelled = [this](Touch&) { tapPending_ = false; };
}

void QuestionView::revealExplanation() {
    if (explanation_) return;
    explanation_ = put(buildExplanation()).anchored(anchor::kTopLeft).named("explain").in(this);
    // The inset must change before arrange, which reads it to place both question and explanation.
    layout_.inset = {0, 30};
    arrange();
    scrollToVertical(question_->height(), 0.6f);
}

RefPtr<Node> QuestionView::buildExplanation() const {
    const auto column = VLinearLayout::create(VLinearLayout::Align::LEFT);
    column->addChild(putSprite("e_line.png").node(), kLineGap);

    if (const Json solution = question_->getSolutionObjectJson(); !solution.isNull()) {
        const auto row = VRowLayout::create();
        row->addChild(putBoldLabel("正确答案：", 48).node());
        const auto green = questionParser(kSolutionGreen, 1000);
        green->shareAllowance(*parser_);
        row->addChild(green->parse(solution));
        column->addChild(row, kLineGap);
        column->addChild(nullptr, 30.f);
    }
    for (const auto& section : kExplanationSections) {
        if (record_[section.member].isNull()) continue;
        // Compares addresses, so the loop has to go by reference. If "analyze" is null, the next
        // heading still gets the wide gap of 50.
        const bool first = &section == &kExplanationSections.front();
        column->addChild(putSprite(section.heading).node(), first ? kLineGap : 50.f);
        column->addChild(parser_->parse(record_[section.member]), kLineGap);
    }
    return column;
}

void QuestionView::arrange() {
    // Heights count upwards from the bottom, so the top is at `inner`. With tallestShort 700 and
    // shortHeight 750, content of 600 gives 750, and content of 800 gives 1000.
    const float content = question_->height() + (explanation_ ? kLineGap + explanation_->height() : 0);
    const float inner = content > layout_.tallestShort ? content + kRoomBelow : layout_.shortHeight;
    setInnerContainerSize({width(), inner});
    question_->setPosition(layout_.inset.x, inner - layout_.inset.y);
    if (explanation_) explanation_->setPosition(layout_.inset.x, question_->y() - question_->height() - kLineGap);
}

}  // namespace qm
