#pragma once

#include "framework/VScene.h"

namespace qm {

class NavigationScene : public VScene {
public:
    static RefPtr<NavigationScene> create() { return makeRef<NavigationScene>(); }
};

}  // namespace qm
