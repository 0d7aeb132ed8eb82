#pragma once

#include <functional>

#include "base/Json.h"
#include "ui/buttons/VButton.h"

namespace qm {

// A chapter in the strip. The current one is raised, and widens to hold the controls of its offline pack.
class NewCategoryItem : public VButton {
public:
    static RefPtr<NewCategoryItem> create(const Json& chapter) { return makeRef<NewCategoryItem>(chapter); }
    explicit NewCategoryItem(const Json& chapter);

    bool isCurrent() const { return isCurrent_; }
    void setIsCurrent(bool current);

    const int categoryId;
    // For the pack's controls; set them before the item becomes current.
    std::function<void()> startCallback;
    std::function<void()> resumeCallback;
    std::function<void()> detailCallback;

private:
    void arrange();
    void addPackageControls();

    bool isCurrent_ = false;
    float restingWidth_;
};

}  // namespace qm
