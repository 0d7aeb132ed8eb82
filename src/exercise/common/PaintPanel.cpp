/*
 * Turns touches into strokes on a canvas that can be scrolled, and keeps them in a history for
 * undo and redo. One finger down off the menu makes a stroke pending, and its first movement or
 * its release opens a history entry. Two fingers move the canvas instead. `cursor_` splits the
 * history into entries in effect and entries that can be redone, and a change of the cursor
 * redraws the canvas from the history.
 */
#include "exercise/common/PaintPanel.h"

#include "engine/render/DrawNode.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr float kBrushRadius = 5;
constexpr Color kInk{255, 0, 0};

float scrollRange() {
    return 3 * screenHeight();
}

// The smallest of the fingers' vertical movements; 0 when they disagree on the direction.
float commonRise(std::span<const Touch> touches) {
    // Movements of 12 and 5 give 5, and 12 and -3 give 0. A finger that rests is passed over, so 0
    // and 7 give 7.
    float rise = 0;
    for (const Touch& touch : touches) {
        const float dy = touch.delta().y;
        if (dy * rise < 0) return 0;
        if (rise == 0 || (dy != 0 && std::abs(dy) < std::abs(rise))) rise = dy;
    }
    return rise;
}

}  // namespace

void PaintPanel::willEnter() {
    logPageView("/Quillmoor/draft.shtml");
    cursor_ = 0;
    history_.clear();
    touchState_ = TouchState::Idle;

    putVeil(kBlack.withAlpha(160)).in(root);
    addSheet();
    addToolBar();
    listenToTouches();
    resetButton();
}

void PaintPanel::addSheet() {
    canvas_ = put(DrawNode::create()).named("canvas").in(root);
    const auto* edge = putSprite("draft_top.png").anchored(anchor::kTop).at(kMiddleX, screenHeight()).z(1).in(canvas_);
    // The picture may be missing, and then the edge counts as 0 high.
    const float halfEdge = edge ? edge->height() / 2 : 0;
    putSprite("draft_remind_word.png").anchored(anchor::kLeft).at(halfEdge, screenHeight() - halfEdge).z(1).in(canvas_);
    // With the canvas scrolled up all the way, y is `scrollRange()` and this edge, turned over,
    // stands at the bottom of the screen.
    putSprite("draft_top.png").at(kMiddleX, halfEdge - scrollRange()).rotated(180).z(-1).in(canvas_);
}

void PaintPanel::addToolBar() {
    menu_ = putSprite("draft_bg.png").at(1370, middleY() - 470).named("menu").in(root);
    backButton_ = putButton("draft_back", [this] { historyBack(); }).at(140, 78).in(menu_);
    forwardButton_ = putButton("draft_forward", [this] { historyForward(); }).at(300, 78).in(menu_);
    putButton("draft_clear", [this] { clear(); }).at(460, 78).in(menu_);
    putCloseButton(this).at(620, 78).in(menu_);
}

void PaintPanel::listenToTouches() {
    // A root that blocked touches would keep them from its own multi-touch listener too.
    blockTouches = false;

    auto* listener = root->addMultiTouchListener();
    listener->onBegan = [this](std::span<const Touch> touches) {
        // While a stroke or a scroll is under way, further fingers do not start another one.
        if (touches.size() != 1 || touchState_ != TouchState::Idle) return;
        if (!menu_ || !menu_->bounds().contains(touches[0].location)) touchState_ = TouchState::Pending;
    };
    listener->onMoved = [this](std::span<const Touch> touches) {
        if (touches.size() >= 2) scrollWith(touches);
        drawWith(touches);
    };
    listener->onEnded = listener->onCancelled = [this](std::span<const Touch> touches) {
        // A tap without movement is still pending here, so this call is what draws its dot.
        drawWith(touches);
        touchState_ = TouchState::Idle;
    };
}

void PaintPanel::scrollWith(std::span<const Touch> touches) {
    canvas_->setY(std::clamp(canvas_->y() + commonRise(touches), 0.f, scrollRange()));
    // Ends a stroke that was pending or being drawn, so the `drawWith` call that follows returns
    // at once. A finger left over after the scroll cannot draw until a new touch begins.
    touchState_ = TouchState::Scrolling;
}

void PaintPanel::drawWith(std::span<const Touch> touches) {
    if (touchState_ == TouchState::Pending) {
        touchState_ = TouchState::Drawing;
        strokeFinger_ = touches.front().id;
        addHistory(ACTION::Stroke);
        // The first movement is heard some way from where the finger went down; the stroke begins there all the same.
        addPoint(touches.front().start);
    }
    if (touchState_ != TouchState::Drawing) return;
    const auto finger = std::ranges::find(touches, strokeFinger_, &Touch::id);
    if (finger != touches.end()) lineTo(*finger);
}

void PaintPanel::addHistory(ACTION kind) {
    // A new action drops what could be redone. With three entries and the cursor at 1, the last
    // two go, the new one takes their place and the cursor becomes 2.
    history_.erase(history_.begin() + static_cast<std::ptrdiff_t>(cursor_), history_.end());
    history_.push_back({kind});
    cursor_ = history_.size();
    resetButton();
}

void PaintPanel::lineTo(const Touch& touch) {
    addPoint(touch.location);
}

void PaintPanel::addPoint(Vec2 location) {
    // Another finger may have undone or cleared the stroke meanwhile.
    if (canForward() || history_.back().kind != ACTION::Stroke) return;
    Entry& stroke = history_.back();
    // Points are stored relative to the canvas, so they keep their place on the paper when it
    // scrolls and can be redrawn at another scroll position.
    const Vec2 point = location - canvas_->position();
    if (!stroke.points.empty() && stroke.points.back() == point) return;
    stroke.points.push_back(point);
    drawPoint(stroke, stroke.points.size() - 1);
}

void PaintPanel::drawPoint(const Entry& stroke, std::size_t index) {
    if (index == 0) {
        canvas_->drawDot(stroke.points[0], kBrushRadius, kInk);
    } else {
        canvas_->drawSegment(stroke.points[index - 1], stroke.points[index], kBrushRadius, kInk);
    }
}

void PaintPanel::clear() {
    addHistory(ACTION::Clear);
    canvas_->clear();
}

void PaintPanel::historyBack() {
    if (!canBack()) return;
    --cursor_;
    redrawHistory();
    resetButton();
}

void PaintPanel::historyForward() {
    if (!canForward()) return;
    ++cursor_;
    redrawHistory();
    resetButton();
}

// Goes back from the cursor to the latest clear, as nothing before it can be seen. For stroke,
// clear, stroke, stroke with the cursor at 4 it draws the last two; with the cursor at 2 it draws
// nothing. Newest first does no harm, since all strokes have the same ink.
void PaintPanel::redrawHistory() {
    canvas_->clear();
    for (std::size_t end = cursor_; end > 0 && history_[end - 1].kind == ACTION::Stroke; --end) {
        const Entry& stroke = history_[end - 1];
        for (std::size_t i = 0; i < stroke.points.size(); ++i) drawPoint(stroke, i);
    }
}

void PaintPanel::resetButton() {
    if (!menu_) return;
    backButton_->setEnabled(canBack());
    forwardButton_->setEnabled(canForward());
}

}  // namespace qm
