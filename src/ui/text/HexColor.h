#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Color.h"

namespace qm {

// "#RGB", "#RRGGBB" or "#RRGGBBAA"; nothing for any other form. A character that is no hex digit counts as 0.
std::optional<Color> parseHexColor(std::string_view text);

}  // namespace qm
