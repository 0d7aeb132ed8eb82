/*
 * Draws a blank as an underline with one content node centred above it, and turns a tap into
 * onBodyClick. A subclass has to call setContent in its constructor: content_ is null until then,
 * and wantedSize and compose read it. Later changes come in through onContentChanged.
 */
#include "question/inputs/OFill.h"

#include "question/Judging.h"
#include "question/Parser.h"
#include "question/elements/LineNode.h"

namespace qm::object {

namespace {

constexpr float kTapSlop = 20;
constexpr Color kRightColor{87, 184, 48};
constexpr Color kWrongColor{255, 85, 70};

}  // namespace

OFill::OFill(Kind kind, Parser* parser, StyleFlags flags, std::string name)
    : OInput(kind, parser, flags, std::move(name)), underline_(addRule()) {
    underline_->setName("underline");
    listenToTaps();
}

void OFill::setContent(RefPtr<Node> content) {
    content_ = adopt(content);
    compose();
}

Size OFill::wantedSize() const {
    // With a least width of 60, padding of 10 a side and content 40 wide, the blank is 60 + 20 =
    // 80 wide.
    const float inner = std::max(content_->width(), parser()->blankMinWidth * fontSize());
    return {inner + 2 * parser()->blankPadding * fontSize(), content_->height()};
}

void OFill::compose() {
    const Size size = wantedSize();
    setExtent(size, size.height / 2);
    underline_->setWidth(size.width);
    content_->setPosition((size.width - content_->width()) / 2, 0);
}

void OFill::onContentChanged() {
    // Content below the least width can change without changing the blank; then it only needs
    // centring again.
    if (wantedSize() == size()) return compose();
    onResize();
}

void OFill::setAnswerResult(const Json& answer, const Json& item) {
    setAnswer(answer);
    underline_->setStrokeColor(compareAnswer(item, answer) ? kRightColor : kWrongColor);
}

// A blank is a thin target, so it reaches a little beyond its left and bottom edges.
void OFill::listenToTaps() {
    TouchListener* taps = addTouchListener(true);
    taps->onBegan = [this](Touch& touch) {
        const float reach = fontSize();
        const Rect target{-reach, -reach, width() + reach, height() + reach};
        return pressed_ = acceptsTouch(touch) && target.contains(toLocal(touch.location));
    };
    taps->onMoved = [this](Touch& touch) {
        // Once past the slop the tap is lost, even if the finger comes back.
        if (touch.travel().length() > kTapSlop) pressed_ = false;
    };
    taps->onEnded = [this](Touch& touch) {
        const bool inside = Rect{{}, size()}.grown(1.5f * fontSize()).contains(toLocal(touch.location));
        if (std::exchange(pressed_, false) && inside) onBodyClick();
    };
    taps->onCancelled = [this](Touch&) { pressed_ = false; };
}

}  // namespace qm::object
