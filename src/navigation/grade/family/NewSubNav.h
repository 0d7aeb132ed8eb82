#pragma once

#include "framework/VScene.h"

namespace qm {

// The products of a family's group, beside the family menu. Intent: "data" (the group) and its FamilyPlace.
class NewSubNav : public VScene {
protected:
    void willLoad() override;
    void willEnter() override;
};

}  // namespace qm
