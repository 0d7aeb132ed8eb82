/*
 * Runs the groups of measurements named on the command line, or all of them when none is named,
 * then prints one table and writes the same figures as JSON. The groups share one report. A
 * separate form of the command line runs a single hostile case instead.
 */
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "bench/Measures.h"
#include "engine/io/Files.h"
#include "hosts/desktop/BuildPaths.h"

namespace qm::bench {
namespace {

struct Group {
    std::string_view name;
    void (*measure)(Report&);
};

// Memory comes first, while the process has held nothing else.
constexpr Group kGroups[] = {{"memory", measureMemory},     {"frames", measureFrames},
                             {"start", measureStart},       {"questions", measureQuestions},
                             {"pictures", measurePictures}, {"downloads", measureDownloads},
                             {"hostile", measureHostile}};

void run(const std::vector<std::string_view>& wanted) {
    // Checks all names first, so a mistyped one fails before any time is spent on measuring.
    for (const auto name : wanted) {
        if (!std::ranges::count(kGroups, name, &Group::name))
            throw std::runtime_error("there is no group named " + std::string(name));
    }
    Report report;
    // Follows the order of `kGroups`, so "frames memory" still measures memory first, and a name
    // given twice runs once.
    for (const auto& [name, measure] : kGroups) {
        if (!wanted.empty() && !std::ranges::count(wanted, name)) continue;
        std::cout << name << std::endl;
        measure(report);
    }
    std::cout << '\n' << report.table() << std::flush;
    const std::string path = buildPaths::binary() + "/bench.json";
    if (!files::writeAtomically(path, report.json() + "\n")) throw std::runtime_error("cannot write " + path);
}

}  // namespace
}  // namespace qm::bench

// A figure over its limit is marked in the table; only a measurement that could not be taken is a failure.
int main(int argc, char** argv) {
    // Writing to a closed pipe or socket then returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    unsetenv("QM_TEST_SIZE");
    try {
        if (argc == 3 && std::string_view(argv[1]) == "--hostile-case") {
            qm::bench::runHostileCase(argv[2]);
            // quick_exit does not flush the streams, so the output has to be flushed before it.
            std::cout << std::flush;
            std::quick_exit(0);
        }
        qm::bench::run({argv + 1, argv + argc});
    } catch (const std::exception& error) {
        std::cerr << "bench: " << error.what() << '\n';
        std::quick_exit(1);
    }
    std::quick_exit(0);
}
