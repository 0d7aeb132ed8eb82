#pragma once

#include <ostream>
#include <string>

#include "hosts/desktop/Options.h"

namespace qm {

// Runs the app until it ends or its window is closed. On failure `error` says why, in one line.
bool runDesktopProgram(const Options& options, std::string& error);

// Tells `out`, once for each, of a frame or picture that the app asks for and the build lacks, such as a character
// that a bitmap font does not hold, which would otherwise leave only a gap on the screen.
void reportMissingPictures(std::ostream& out);

}  // namespace qm
