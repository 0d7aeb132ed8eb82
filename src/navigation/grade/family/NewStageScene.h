#pragma once

#include "framework/VScene.h"

namespace qm {

class NewStageScene : public VScene {};

}  // namespace qm
