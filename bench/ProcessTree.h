#pragma once

#include <sys/types.h>

#include <map>

namespace qm::bench {

// The resident memory of this process and of every process that it starts, but one that is left out (the demo
// service). A child's peak is known only while it lives, so `sample` should be called often enough to see each one;
// the sum of the peaks is never less than the peak of the sum.
class ProcessTree {
public:
    explicit ProcessTree(pid_t leftOut) : leftOut_(leftOut) {}

    // Reads the peak of every process in the tree now, and keeps the highest seen of each.
    void sample();
    // In MiB, after a fresh sample.
    double peak();

private:
    pid_t leftOut_;
    std::map<pid_t, double> childPeaks_;  // MiB, by process, including those that have ended
};

// A line of the kernel's account of a process ("self" for this one), in MiB. False when the process has gone or no
// longer has memory to report.
bool mebibytesOf(const char* process, const char* field, double& value);
// Of this process; throws when the system does not report it.
double mebibytes(const char* field);

}  // namespace qm::bench
