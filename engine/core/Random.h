#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

namespace qm {

// The one random source, seeded by the system unless `seed` is called. Main thread only.
class Random {
public:
    static void seed(std::uint32_t value);

    // Both ends included; `low` when the range is empty.
    static int integer(int low, int high);
    static float real(float low = 0, float high = 1);

    template <class Range>
    static void shuffle(Range& items) {
        for (int i = static_cast<int>(std::size(items)) - 1; i > 0; --i) std::swap(items[i], items[integer(0, i)]);
    }
};

}  // namespace qm
