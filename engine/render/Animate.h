#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/SpriteFrame.h"

namespace qm {

using SpriteFrames = std::vector<RefPtr<SpriteFrame>>;

// The frames named by `pattern` with its "%d" running from `first` to `last`, up to the first that is
// missing. Only a missing first frame is reported.
SpriteFrames frameRun(const std::string& pattern, int first, int last);

// Shows the frames on a sprite one after another. With `restore` the sprite then returns to the frame
// that it started with; otherwise it keeps the last. Reversible.
ActionPtr animate(SpriteFrames frames, float secondsPerFrame, bool restore = false);

}  // namespace qm
