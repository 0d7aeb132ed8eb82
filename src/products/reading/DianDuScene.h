#pragma once

#include "framework/VScene.h"

namespace qm {

class DianDuScene : public VScene {
public:
    static RefPtr<DianDuScene> create() { return makeRef<DianDuScene>(); }
};

}  // namespace qm
