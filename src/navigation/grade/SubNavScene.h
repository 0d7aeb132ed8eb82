#pragma once

#include "framework/VScene.h"

namespace qm {

class VPageLayout;
struct ProductGroup;

// The products of a navigation item, one group of them at a time. It reads only the cached navigation.
// Intent: "grade_real_id" (the section), "id" (the item).
class SubNavScene : public VScene {
protected:
    void willLoad() override;
    void willEnter() override;
    void willExit() override;

private:
    std::string groupMemory() const;
    void addGroupBar(const ProductGroup& group, VPageLayout* pager);
    void addGroupArrow(const std::string& group, Vec2 position, bool isNext);
    void switchGroup(const std::string& group);
};

}  // namespace qm
