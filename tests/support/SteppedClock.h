#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/Clock.h"

namespace qm::test {

// The wall clock while it lives: it moves only when told. Any thread may read it.
class SteppedClock {
public:
    // A Monday, ten in the morning in China.
    static constexpr std::int64_t kStartSeconds = 1'772'416'800;

    SteppedClock() {
        Clock::use([this] { return microseconds_ / 1000; });
    }
    SteppedClock(const SteppedClock&) = delete;
    ~SteppedClock() { Clock::use({}); }

    std::int64_t seconds() const { return microseconds_ / 1'000'000; }
    // Time passes and no frame runs, as when the device sleeps.
    void advance(double seconds) { microseconds_ += std::llround(seconds * 1e6); }

private:
    std::atomic<std::int64_t> microseconds_ = kStartSeconds * 1'000'000;
};

}  // namespace qm::test
