#pragma once

#include "framework/VScene.h"

namespace qm {

class SubNavScene : public VScene {};

}  // namespace qm
