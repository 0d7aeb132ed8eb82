#pragma once

#include <string_view>

// Checks for names that come from outside and end up in a path.
namespace qm {

// Stays inside the directory that it is joined to: not empty, not absolute, no ".." component, and more than ".".
bool isSafeRelativePath(std::string_view path);

// A safe relative path of one component.
bool isSafeFileName(std::string_view name);

}  // namespace qm
