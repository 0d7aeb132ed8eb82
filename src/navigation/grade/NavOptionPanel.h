#pragma once

#include "framework/VPanel.h"

namespace qm {

class NavOptionPanel : public VPanel {};

}  // namespace qm
