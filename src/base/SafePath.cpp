/*
 * Judges a path by its text alone, one component at a time, without asking the file system.
 */
#include "base/SafePath.h"

#include "base/Text.h"

namespace qm {

bool isSafeRelativePath(std::string_view path) {
    if (path.starts_with('/') || path.find('\0') != std::string_view::npos) return false;
    bool namesSomething = false;
    for (const auto& component : split(path, '/')) {
        if (component == "..") return false;
        // "./a" and "a//b" name something; "", "." and ".//" do not and are refused.
        namesSomething |= !component.empty() && component != ".";
    }
    return namesSomething;
}

bool isSafeFileName(std::string_view name) {
    return name.find('/') == std::string_view::npos && isSafeRelativePath(name);
}

}  // namespace qm
