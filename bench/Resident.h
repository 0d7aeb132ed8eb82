#pragma once

#include <malloc.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace qm::bench {

// A line of the kernel's account of this process, in MiB.
inline double mebibytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024;
    }
    throw std::runtime_error("the system does not report " + field);
}

// The resident peak that `work` adds, in MiB: freed pages go back first, and the kernel forgets the earlier peak.
double peakGrowth(const auto& work) {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = mebibytes("VmRSS");
    work();
    return mebibytes("VmHWM") - before;
}

}  // namespace qm::bench
