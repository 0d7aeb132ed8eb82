#pragma once

#include <algorithm>
#include <ctime>
#include <limits>

namespace qm::bench {

// Milliseconds since it was made. Unlike the wall clock, processor time hardly depends on what else the machine does.
class Stopwatch {
public:
    enum class Kind : clockid_t {
        Wall = CLOCK_MONOTONIC,
        Process = CLOCK_PROCESS_CPUTIME_ID,  // with the threads of a software GL driver
        Thread = CLOCK_THREAD_CPUTIME_ID,
    };

    explicit Stopwatch(Kind kind) : kind_(kind), start_(now()) {}

    double elapsed() const { return now() - start_; }

private:
    double now() const {
        timespec time;
        clock_gettime(static_cast<clockid_t>(kind_), &time);
        return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
    }

    Kind kind_;
    double start_;
};

// The least of several tries, which is the one that was disturbed least.
struct Best {
    void offer(double tried) { value = std::min(value, tried); }

    double value = std::numeric_limits<double>::infinity();
};

// The mean of `count` calls, in milliseconds.
double meanTime(Stopwatch::Kind kind, int count, const auto& work) {
    const Stopwatch watch(kind);
    for (int i = 0; i < count; ++i) work();
    return watch.elapsed() / count;
}

}  // namespace qm::bench
