#pragma once

#include <string>

#include "engine/scene/Node.h"

/// The look that the waiting overlays share.
namespace qm::spinner {

/// How long an overlay shows nothing, so that quick work does not flash.
inline constexpr float kDelay = 0.1f;

void addWheel(Node* overlay);
/// The line under the wheel, named "tip".
void addTip(Node* overlay, const std::string& text);

}  // namespace qm::spinner
