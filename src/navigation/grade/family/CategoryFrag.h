#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/VFragment.h"

namespace qm {

class NewCategoryItem;
class VRowLayout;
class VuiScrollView;

// The strip of a product's chapters along the bottom of the screen. It remembers the selected one, and marks it
// until the pupil has picked one or left. Intent: "product_id".
class CategoryFrag : public VFragment {
public:
    // Builds the strip anew from the cached chapters, and reports the selected one.
    void reloadContent();

    std::function<void(int categoryId)> selectCallback;

protected:
    void willEnter() override;
    void willExit() override;

private:
    std::string memoryKey() const;
    void addItem(const Json& chapter, bool isSelected);
    void addArrow(Node* content, const std::string& stem, float plateX, float buttonX, float distance);
    void select(NewCategoryItem* item);
    void revealCurrent();
    void followCurrent();
    void retireMarker();

    VuiScrollView* scroll_ = nullptr;
    VRowLayout* row_ = nullptr;
    Node* marker_ = nullptr;
    std::vector<NewCategoryItem*> items_;
    NewCategoryItem* currentItem_ = nullptr;
};

}  // namespace qm
