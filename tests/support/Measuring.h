#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <limits>

#include "engine/scene/Node.h"

// Figures of work, for tests that bound it.
namespace qm::test {

// The node and all its descendants.
inline int nodeCount(const Node& node) {
    int count = 1;
    node.findIf([&count](const Node&) {
        ++count;
        return false;
    });
    return count;
}

// The least processor time of this thread, in milliseconds, that `work` took in `tries` runs. Comparing two such
// figures shows how work grows, whatever else the machine is doing.
double leastProcessorTime(const auto& work, int tries = 5) {
    const auto now = [] {
        timespec time;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
    };
    double least = std::numeric_limits<double>::infinity();
    for (int i = 0; i < tries; ++i) {
        const double start = now();
        work();
        least = std::min(least, now() - start);
    }
    return least;
}

// Whether work that took `small` milliseconds took under `factor` times that, `large`, once its input grew; if not,
// the failure gives both figures.
inline testing::AssertionResult grewLessThan(double factor, double small, double large) {
    if (large < factor * small) return testing::AssertionSuccess();
    return testing::AssertionFailure() << large << " ms against " << small << " ms, over " << factor << " times";
}

}  // namespace qm::test
