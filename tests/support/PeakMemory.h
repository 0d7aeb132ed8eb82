#pragma once

#include <cstddef>
#include <functional>

namespace qm::test {

inline constexpr std::size_t kMiB = 1 << 20;

// How far memory rose above where it stood while `work` ran, in bytes. Without a sanitizer this is the resident
// high-water mark of the process. A sanitizer shadows memory and holds freed blocks back, which would count the
// sum of all that was allocated rather than its peak, so under one it is the most heap in use at once.
std::size_t peakMemoryOf(const std::function<void()>& work);

// Whether a sanitizer slows this build down.
bool isSanitized();

}  // namespace qm::test
