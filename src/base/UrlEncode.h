#pragma once

#include <string>
#include <string_view>

namespace qm {

// Percent-escapes every byte but A-Z, a-z, 0-9, "-", ".", "_" and "~".
std::string urlencode(std::string_view text);

}  // namespace qm
