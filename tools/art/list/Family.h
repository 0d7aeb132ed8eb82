#pragma once

#include <vector>

#include "tools/art/list/Args.h"

namespace qm::art {

// Spells out a line whose name (the first token) holds groups: {a,b}, {1..5}, * or **. The name's groups multiply;
// a group elsewhere keeps step with the name's first group of its length, and $1, $2 are the name's current choices.
std::vector<std::vector<Token>> expandFamily(const std::vector<Token>& line);

}  // namespace qm::art
