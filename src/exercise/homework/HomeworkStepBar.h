#pragma once

#include <functional>
#include <vector>

#include "base/Json.h"
#include "engine/scene/Node.h"

namespace qm {

class VuiScrollView;

// The scrolling row of a homework's steps, each a button that shows whether it is done. Placed by its centre.
class HomeworkStepBar : public Node {
public:
    static RefPtr<HomeworkStepBar> create(int stepCount) { return makeRef<HomeworkStepBar>(stepCount); }
    explicit HomeworkStepBar(int stepCount);

    // Gives every step its face, and marks the current one and scrolls to it.
    void show(const Json& steps, int current);
    // The ring around a video step that is not yet done.
    void setVideoProgress(int index, float percent);

    std::function<void(int index)> stepCallback;

private:
    RefPtr<Node> makeRow(int stepCount);
    void addScrollView(RefPtr<Node> row);
    void addArrow(const char* arrowName, float x, float direction);
    Node* slotAt(int index) const;

    VuiScrollView* scroll_ = nullptr;
    Node* marker_ = nullptr;
    std::vector<Node*> slots_;
};

}  // namespace qm
