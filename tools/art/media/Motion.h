#pragma once

#include "tools/art/list/List.h"
#include "tools/art/paint/Stock.h"

namespace qm::art {

// A looping GIF of a picture whose layers carry `anim=`.
void writeAnimation(const Entry& entry, const Stock& stock, const std::filesystem::path& gif);

// The pictures of a `video` entry, one for each `slide` layer.
std::vector<Entry> slidesOf(const Entry& video);
// Shows each slide for as long as its narration lasts.
void writeVideo(const Entry& video, const Stock& stock, const std::filesystem::path& mp4);

}  // namespace qm::art
