/*
 * Reads /proc to find the processes that descend from this one and to add up their resident peaks.
 * A sample takes one snapshot of who is whose parent, follows each process up that chain to see
 * whether it leads here, and raises the stored peak of those that do. The total is this process's
 * own peak plus the stored ones, so a child that has ended still counts with the highest peak
 * seen.
 */
#include "bench/ProcessTree.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm::bench {
namespace {

// The parent of a process, or 0 when it has gone. The name in the line may hold spaces and brackets.
pid_t parentOf(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    // Searched from the right, since the name may hold a ')' itself: in "7 (a) b) S 1" the first
    // one would end the name too early.
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 4 >= line.size()) return 0;
    return static_cast<pid_t>(std::stol(line.substr(nameEnd + 4)));  // past ") S "
}

std::vector<pid_t> allProcesses() {
    std::vector<pid_t> processes;
    DIR* directory = opendir("/proc");
    if (!directory) throw std::runtime_error("the system does not list its processes");
    while (const dirent* entry = readdir(directory)) {
        char* end = nullptr;
        const long process = std::strtol(entry->d_name, &end, 10);
        // Only a name that is a number to its last character is a process; "self" gives 0.
        if (process > 0 && *end == '\0') processes.push_back(static_cast<pid_t>(process));
    }
    closedir(directory);
    return processes;
}

}  // namespace

bool mebibytesOf(const char* process, const char* field, double& value) {
    std::ifstream status(std::string("/proc/") + process + "/status");
    if (!status) return false;
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(prefix)) {
            // The kernel counts in kB, so "VmHWM: 20480 kB" gives 20; stod skips the blanks and
            // stops at the unit.
            value = std::stod(line.substr(prefix.size())) / 1024;
            return true;
        }
    }
    return false;  // it ended, or has ended and waits for its parent
}

double mebibytes(const char* field) {
    double value = 0;
    if (!mebibytesOf("self", field, value))
        throw std::runtime_error(std::string("the system does not report ") + field);
    return value;
}

void ProcessTree::sample() {
    const pid_t self = getpid();
    std::map<pid_t, pid_t> parents;
    for (const pid_t process : allProcesses()) {
        // A parent of 0 drops a process that ended after it was listed.
        if (const pid_t parent = parentOf(process)) parents[process] = parent;
    }
    const auto startedHere = [&](pid_t process) {
        // The limit ends the walk even if the snapshot, read while processes come and go, should
        // hold a loop.
        for (int depth = 0; depth < 64 && process > 1; ++depth) {
            // Tested at every step up, so the descendants of the process left out are dropped with
            // it.
            if (process == leftOut_) return false;
            const auto parent = parents.find(process);
            if (parent == parents.end()) return false;
            if (parent->second == self) return true;
            process = parent->second;
        }
        return false;
    };
    for (const auto& [process, parent] : parents) {
        if (process == self || !startedHere(process)) continue;
        double peak = 0;
        // One that ended since the snapshot keeps the peak stored earlier.
        if (!mebibytesOf(std::to_string(process).c_str(), "VmHWM", peak)) continue;
        double& kept = childPeaks_[process];
        kept = std::max(kept, peak);
    }
}

double ProcessTree::peak() {
    sample();
    double sum = mebibytes("VmHWM");
    for (const auto& [process, peak] : childPeaks_) sum += peak;
    return sum;
}

}  // namespace qm::bench
