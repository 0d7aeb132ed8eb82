#pragma once

#include <cstdint>
#include <string_view>

namespace qm {

// The hash of a name from outside (a member of a reply or a style), as the tables that look such names up take it.
std::uint64_t nameHash(std::string_view name);

// For the standard containers keyed by such names.
struct NameHash {
    std::size_t operator()(std::string_view name) const { return static_cast<std::size_t>(nameHash(name)); }
};

}  // namespace qm
