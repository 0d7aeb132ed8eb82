#pragma once

#include <vector>

#include "base/Json.h"

namespace qm {

/// A group and the class that it is part of. Both point into the list that they were taken from.
struct ClassGroup {
    const Json* banji;
    const Json* group;
};

/// The groups that get a tab: the first eight, counted through all of Player::getBanji's classes.
inline std::vector<ClassGroup> tabbedGroups(const Json& classes) {
    constexpr std::size_t kMaxTabs = 8;
    std::vector<ClassGroup> groups;
    for (const Json& banji : classes.elements()) {
        for (const Json& group : banji["groups"].elements()) {
            if (groups.size() < kMaxTabs) groups.push_back({&banji, &group});
        }
    }
    return groups;
}

}  // namespace qm
