#pragma once

#include <string>
#include <vector>

#include "framework/VSceneBase.h"

namespace qm {

/// While the screen lasts, takes the results of the shares of these names and toasts how they went.
void toastShareResults(VSceneBase* screen, std::vector<std::string> names);

}  // namespace qm
