#pragma once

#include "framework/VPanel.h"

namespace qm {

class VButtonBase;
class VTabView;
class VuiScrollView;

// The mistake book: a tab for each course, listing the chapters in which the pupil has wrong answers to look through
// or to train. It comes back from either at the same place.
// Intent: "grade_id", "from" for the usage log, and optionally the "course_id" to show first.
class MistakePanel : public VPanel {
public:
    static RefPtr<MistakePanel> create() { return makeRef<MistakePanel>(); }

protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

private:
    int gradeId() const { return intent["grade_id"].asInt(); }
    const Json& categories() const;

    void addTabs(Node* container);
    void selectFirstTab();
    void setInnerContent(int course);
    void addRows(int focusedCategory, float listHeight);
    void applyReduction();

    void browse(int categoryId, const std::string& categoryName);
    void train(int categoryId);
    void rememberPlace(int categoryId);

    // Remote control
    void connectKeys(VButtonBase* browseButton, int categoryId, bool isFirst);
    void scrollIntoView(float y);

    VTabView* tabs_ = nullptr;
    Node* content_ = nullptr;
    VuiScrollView* scroll_ = nullptr;
};

}  // namespace qm
