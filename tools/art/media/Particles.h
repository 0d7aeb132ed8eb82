#pragma once

#include <string>

#include "tools/art/list/Args.h"

namespace qm::art {

// The property list of a `particles` line, as the engine's ParticleSystem reads it.
std::string particleFile(Args args);

}  // namespace qm::art
