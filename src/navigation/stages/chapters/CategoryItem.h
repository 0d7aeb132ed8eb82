#pragma once

#include "base/Json.h"
#include "ui/buttons/VButton.h"

namespace qm {

// One tile of the chapter list, drawn from "style_category_item.json", with the controls of the chapter's pack.
class CategoryItem : public VButton {
public:
    static RefPtr<CategoryItem> create(int styleNo, const Json& chapter) {
        return makeRef<CategoryItem>(styleNo, chapter);
    }
    CategoryItem(int styleNo, const Json& chapter);

    void triggerPress() override;
    void triggerPressEnd() override;

    const int categoryId;
    // Run by the pack's start, resume and info buttons.
    std::function<void()> startCallback;
    std::function<void()> resumeCallback;
    std::function<void()> detailCallback;

private:
    void fitName();
    void showCover(bool shown);
    void addPackageControls(Vec2 button, Vec2 label);
    bool onKey(int key);
};

}  // namespace qm
