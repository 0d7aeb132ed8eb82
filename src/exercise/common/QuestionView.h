#pragma once

#include <functional>

#include "question/Question.h"
#include "ui/containers/VuiScrollView.h"

namespace qm {

/// One question in white on a board, in a scroll view that is placed by its lower left corner. A tap anywhere on the
/// screen that no button takes focuses the first empty input.
class QuestionView : public VuiScrollView {
public:
    struct Layout {
        Size size;
        float textWidth;
        /// From the top left corner of what scrolls to that of the question.
        Vec2 inset;
        /// A question up to this height stays put, in a content of `shortHeight`; a taller one scrolls.
        float tallestShort;
        float shortHeight;
        /// Another type than the board's white.
        RefPtr<object::Parser> (*makeParser)(float textWidth) = nullptr;
    };

    /// `savedAnswer` is put back into the inputs unless it is null.
    static RefPtr<QuestionView> create(const Layout& layout, const Json& record, const Json& savedAnswer = {}) {
        return makeRef<QuestionView>(layout, record, savedAnswer);
    }
    QuestionView(const Layout& layout, const Json& record, const Json& savedAnswer);

    object::Question* question() const { return question_; }
    /// Part of the question lies out of sight, which is worth a hint.
    bool isTall() const;

    /// For a self-marked question: writes the solution and the explanation below it, and scrolls to them.
    void revealExplanation();

    /// Runs while a finger is dragging up or down.
    std::function<void()> dragCallback;

private:
    void listenForTaps();
    RefPtr<Node> buildExplanation() const;
    void arrange();
    void makeWayForKeyboard();

    Layout layout_;
    Json record_;
    RefPtr<object::Parser> parser_;
    object::Question* question_;
    Node* explanation_ = nullptr;
    bool tapPending_ = false;
    bool focusedAtTouch_ = false;
};

}  // namespace qm
