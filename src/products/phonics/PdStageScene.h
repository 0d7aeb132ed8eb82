#pragma once

#include "framework/VScene.h"

namespace qm {

class PdStageScene : public VScene {
public:
    static RefPtr<PdStageScene> create() { return makeRef<PdStageScene>(); }
};

}  // namespace qm
