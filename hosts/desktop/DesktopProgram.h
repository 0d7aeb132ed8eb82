#pragma once

#include <string>

#include "hosts/desktop/Options.h"

namespace qm {

// Runs the app until it ends or its window is closed. On failure `error` says why, in one line.
bool runDesktopProgram(const Options& options, std::string& error);

}  // namespace qm
