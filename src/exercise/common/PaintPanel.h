#pragma once

#include <span>
#include <vector>

#include "framework/VPanel.h"

namespace qm {

class DrawNode;
class VButton;

/// Scratch paper over a question: one finger writes, two scroll. Nothing is kept once it closes.
class PaintPanel : public VPanel {
public:
    static RefPtr<PaintPanel> create() { return makeRef<PaintPanel>(); }

    void historyBack();
    void historyForward();
    /// Can be undone like a stroke.
    void clear();
    bool canBack() const { return cursor_ > 0; }
    bool canForward() const { return cursor_ < history_.size(); }

protected:
    void willEnter() override;

private:
    enum class ACTION { Clear = 0, Stroke = 1 };
    enum class TouchState { Idle = 0, Drawing = 1, Pending = 2, Scrolling = 3 };

    struct Entry {
        ACTION kind;
        std::vector<Vec2> points{};
    };

    void addSheet();
    void addToolBar();
    void listenToTouches();
    void scrollWith(std::span<const Touch> touches);
    void drawWith(std::span<const Touch> touches);

    void addHistory(ACTION kind);
    void lineTo(const Touch& touch);
    void addPoint(Vec2 location);
    void drawPoint(const Entry& stroke, std::size_t index);
    void redrawHistory();
    void resetButton();

    DrawNode* canvas_ = nullptr;
    Node* menu_ = nullptr;
    VButton* backButton_ = nullptr;
    VButton* forwardButton_ = nullptr;

    TouchState touchState_ = TouchState::Idle;
    int strokeFinger_ = 0;
    std::vector<Entry> history_;
    // The entries before it are in effect; those from it on can be redone.
    std::size_t cursor_ = 0;
};

}  // namespace qm
