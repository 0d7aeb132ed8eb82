#pragma once

#include "tools/art/list/List.h"

namespace qm::art {

// Replaces each `font` entry by one frame per character, named as VBitmapLabel looks them up, and each
// `charmap` entry by one row of cells. The paths of `from=` are relative to `project`.
std::vector<Entry> expandFonts(const std::vector<Entry>& entries, const std::filesystem::path& project);

}  // namespace qm::art
