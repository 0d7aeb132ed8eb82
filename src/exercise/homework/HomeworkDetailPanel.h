#pragma once

#include "framework/VPanel.h"

namespace qm {

// One homework's score or state and its sections, with the button that starts it or explains it.
// Intent: "homework_id".
class HomeworkDetailPanel : public VPanel {
public:
    static RefPtr<HomeworkDetailPanel> create() { return makeRef<HomeworkDetailPanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;

private:
    int homeworkId() const { return intent["homework_id"].asInt(); }
    void addActionButton(Node* frame, const Json& record);
    void startHomework();
};

}  // namespace qm
