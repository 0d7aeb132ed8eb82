#pragma once

#include "engine/scene/Node.h"

// What the desktop host draws over the app. It uses none of the app's art, so that it can be told
// from the app and works before any sheet is loaded.
namespace qm {

inline constexpr int kHostPromptZ = 1'000'000;
inline constexpr int kHostToastZ = kHostPromptZ + 1;

/// A filled rectangle with round corners, anchored at its centre.
RefPtr<Node> roundedPlate(Size size, float radius, Color color);

}  // namespace qm
