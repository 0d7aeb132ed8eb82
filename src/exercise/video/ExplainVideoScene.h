#pragma once

#include "framework/VScene.h"

namespace qm {

class ExplainVideoScene : public VScene {};

}  // namespace qm
