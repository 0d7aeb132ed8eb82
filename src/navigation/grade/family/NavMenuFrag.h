#pragma once

#include <functional>
#include <string>

#include "framework/VFragment.h"
#include "framework/VScene.h"
#include "navigation/grade/family/FamilyPlace.h"

namespace qm {

class VuiScrollView;

// The side menu of a grade family: a head that changes grade and version, and a row for each group. It also starts
// the navigation's notices on its host. Intent: a FamilyPlace, and "show_mistake" for the mistake book's button.
class NavMenuFrag : public VFragment {
public:
    // Adds a menu for the place that the host's intent names. It stays empty when the host is in no family.
    static NavMenuFrag* addTo(VScene* host, int z = 0, bool showMistake = false);

protected:
    void willEnter() override;
    void willExit() override;

private:
    std::string offsetMemory() const;
    void addHead(Node* parent, std::function<void()> onTap);
    void addList();
    RefPtr<Node> makeRow(const std::string& groupName, const Json& group, bool isFirst);
    void revealRow(int row, float offset);
    void addArrows();
    void resetArrows();
    // To the row nearest to that offset.
    void snapScroll(float offset);
    void addGradeTip();
    void addMistakeButton();
    void openGradePanel();

    FamilyPlace place_;
    VuiScrollView* scroll_ = nullptr;
};

}  // namespace qm
