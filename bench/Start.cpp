/*
 * Compares the app's start with that of a bare window, each timed from launching a child process
 * until it prints "ready". A first visit prepares the data directory that all the app's starts
 * then share.
 */
#include <filesystem>

#include "base/Text.h"
#include "bench/Measures.h"
#include "bench/Stopwatch.h"
#include "hosts/desktop/BuildPaths.h"
#include "tests/journeys/support/ChildProcess.h"
#include "tests/support/Road.h"

namespace qm::bench {
namespace {

constexpr int kTries = 9;

// Leaves a data directory as the desktop program has it after a pupil's visit.
class FirstVisit : test::Road {
public:
    explicit FirstVisit(const test::TemporaryDirectory& directory) {
        startSignedIn();
        // The app and the service both stop before their directories are moved away from under
        // them.
        quit();
        service.stop();
        std::filesystem::rename(dataPath(), directory.path("app"));
        std::filesystem::rename(temporary.path("service"), directory.path("demo-service"));
    }

private:
    void TestBody() override {}
};

double timeUntilReady(const std::string& program, const std::string& argument = {}) {
    const Stopwatch watch(Stopwatch::Kind::Wall);
    test::ChildProcess child({buildPaths::binary() + "/bin/" + program, argument});
    for (std::string line; (line = child.readLine()) != "ready";) {
        // An empty line is taken as the end of the output; without this check a program that died
        // early would keep the loop waiting for "ready".
        if (line.empty()) throw std::runtime_error(program + " ended before it was ready");
    }
    // Read before `child` is destroyed, so ending the program is not timed.
    return watch.elapsed();
}

}  // namespace

void measureStart(Report& report) {
    const test::TemporaryDirectory directory;
    // A temporary, so the visit's fixture is gone before the first start is timed.
    FirstVisit{directory};
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    Best bare, app;
    for (int i = 0; i < kTries; ++i) {
        bare.offer(timeUntilReady("bench_bare"));
        app.offer(timeUntilReady("bench_app", directory.path()));
    }
    report.note(format("the app with its demo service %.0f ms, a bare window %.0f ms", app.value, bare.value));
    report.add({"start_ratio", app.value / bare.value, 4, "process start to navigation, over a bare GL window"});
}

}  // namespace qm::bench
