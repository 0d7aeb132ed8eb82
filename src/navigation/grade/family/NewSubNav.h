#pragma once

#include "framework/VScene.h"

namespace qm {

class NewSubNav : public VScene {};

}  // namespace qm
