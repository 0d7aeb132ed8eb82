#pragma once

#include "tools/art/list/List.h"
#include "tools/art/paint/Stock.h"

namespace qm::art {

// Replaces each `font` entry by one frame per character, named as VBitmapLabel looks them up.
// The paths of `from=` are relative to `project`.
std::vector<Entry> expandFonts(const std::vector<Entry>& entries, const std::filesystem::path& project);

// A `charmap` entry: one row of equal cells, whose size the entry gives in pixels.
Image renderCharacterMap(const Entry& entry, const Stock& stock);

}  // namespace qm::art
