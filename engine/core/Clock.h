#pragma once

#include <cstdint>
#include <functional>

namespace qm {

// The device's wall clock. Main thread only.
class Clock {
public:
    using Source = std::function<std::int64_t()>;

    // Since the Unix epoch.
    static std::int64_t milliseconds();
    static std::int64_t seconds() { return milliseconds() / 1000; }

    // Reads milliseconds from `source` from now on; an empty one means the system clock.
    static void use(Source source);
};

}  // namespace qm
