#pragma once

#include <malloc.h>

#include <fstream>

#include "bench/ProcessTree.h"

namespace qm::bench {

// The resident peak that `work` adds, in MiB: freed pages go back first, and the kernel forgets the earlier peak.
double peakGrowth(const auto& work) {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = mebibytes("VmRSS");
    work();
    return mebibytes("VmHWM") - before;
}

}  // namespace qm::bench
