#pragma once

#include "tools/art/list/List.h"
#include "tools/art/paint/Stock.h"

namespace qm::art {

// Throws a ListError that names both lines when two entries share a name.
void requireDistinctNames(const std::vector<Entry>& entries);

// Draws and packs the frames, and writes the property list and the PNG beside it. Frames that look alike share
// their pixels. A sheet that would outgrow the largest safe texture is drawn at a coarser scale.
void writeSheet(const std::vector<Entry>& frames, const Stock& stock, const std::filesystem::path& plist);

// Writes a picture of the entries, each with its name, for a person to look at.
void writeContactSheet(const std::vector<Entry>& entries, const Stock& stock, const std::filesystem::path& png);

}  // namespace qm::art
