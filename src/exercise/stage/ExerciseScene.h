#pragma once

#include "framework/VScene.h"

namespace qm {

class ExerciseScene : public VScene {
public:
    static RefPtr<ExerciseScene> create() { return makeRef<ExerciseScene>(); }
};

}  // namespace qm
