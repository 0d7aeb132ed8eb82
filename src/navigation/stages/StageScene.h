#pragma once

#include "framework/VScene.h"

namespace qm {

class StageScene : public VScene {
public:
    static RefPtr<StageScene> create() { return makeRef<StageScene>(); }
};

}  // namespace qm
