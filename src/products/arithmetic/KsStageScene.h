#pragma once

#include "framework/VScene.h"

namespace qm {

class KsStageScene : public VScene {
public:
    static RefPtr<KsStageScene> create() { return makeRef<KsStageScene>(); }
};

}  // namespace qm
