#pragma once

#include <string>

namespace qm {

/// Shows a line near the bottom of the window for a moment, in place of the one before.
void showHostToast(const std::string& text);

}  // namespace qm
