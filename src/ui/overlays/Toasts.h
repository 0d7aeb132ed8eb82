#pragma once

#include <string>

#include "engine/scene/Node.h"

/// The looks of VDirector's toasts. Each comes placed and animated, and removes itself.
namespace qm {

/// Markup is shown as rich text; anything else as a plain line with the icon of its type.
RefPtr<Node> makeToast(const std::string& text, int type);
RefPtr<Node> makeTitledToast(const std::string& title, const std::string& content, float seconds);

}  // namespace qm
