#pragma once

#include "framework/VScene.h"

namespace qm {

class CategoryScene : public VScene {
public:
    static RefPtr<CategoryScene> create() { return makeRef<CategoryScene>(); }
};

}  // namespace qm
